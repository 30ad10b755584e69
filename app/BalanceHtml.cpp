/*
 * Turns a finished balance table into one HTML page held in a string, and can write that page to a
 * file. The page builder passes a single string stream through the chart functions and then the
 * table function, and they append their markup to it in page order. A chart first works out its
 * axes from the rows, then opens its svg element, draws the frame, adds its own shapes and closes
 * the element. The axes read the first and the last row, so charts are drawn only for a table that
 * has rows, and the rows are taken to be in level order. Levels where no run ended get no points
 * or bars, but they keep their place on the level axis and their row in the table.
 */
#include "BalanceHtml.h"

#include "engine/core/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Plot area of every chart, in SVG units.
constexpr double WIDTH = 760.0;
constexpr double HEIGHT = 240.0;
// The margins hold the text: value labels to the left of the plot, level numbers and the word
// "level" below it. They leave a plot of 688 by 188 units (760 - 56 - 16 and 240 - 16 - 36).
constexpr double LEFT = 56.0;
constexpr double TOP = 16.0;
constexpr double BOTTOM = 36.0;
constexpr double RIGHT = 16.0;

// Fixed decimals keep coordinates short and free of exponents: 12.345 becomes "12.3". A text
// longer than the buffer would be cut by snprintf, not written past its end.
std::string Num(double pValue, int pDecimals = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", pDecimals, pValue);
    return text;
}

// Maps levels and values onto one chart's plot area.
struct Axes {
    int FirstLevel = 1;
    int LastLevel = 1;
    // Must stay above zero, because Y divides by it; NiceCeiling gives 1 for a table whose values
    // are all zero.
    double Max = 1.0;

    double X(int pLevel) const {
        // A table with a single level would divide by zero; with a span of 1 that level lands on
        // the left edge.
        const int span = std::max(1, LastLevel - FirstLevel);
        // The double factor comes first, so the division is not a whole-number one. With levels 1
        // to 25, level 13 lies at 56 + 688 * 12 / 24 = 400, the middle of the plot.
        return LEFT + (WIDTH - LEFT - RIGHT) * (pLevel - FirstLevel) / span;
    }
    // SVG's y grows downwards, so the share is turned round: 0 lies at 204 on the bottom axis, Max
    // at 16, and half of Max at 110.
    double Y(double pValue) const { return TOP + (HEIGHT - TOP - BOTTOM) * (1.0 - pValue / Max); }
};

// The smallest of 1, 2 or 5 times a power of ten that is at least pValue: grid lines at
// quarters of it read as round numbers.
double NiceCeiling(double pValue) {
    // The logarithm below needs a value above zero.
    if (pValue <= 0.0) return 1.0;
    // The power of ten at or below the value. For 37 it is 10, and the steps try 10, 20 and then
    // 50, which is the answer; for 70 they go on to 100.
    const double power = std::pow(10.0, std::floor(std::log10(pValue)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= pValue) return step * power;
    // By the arithmetic ten times the power is above the value, so the loop normally returns
    // first; this covers rounding in the logarithm or the power.
    return 10.0 * power;
}

// Needs at least one row, as front() and back() are undefined on an empty table; BalanceHtml::Page
// checks this before it draws a chart.
Axes AxesFor(const BalanceTable& pTable, double pMax) {
    Axes a;
    a.FirstLevel = pTable.Rows().front().Level;
    a.LastLevel = pTable.Rows().back().Level;
    a.Max = NiceCeiling(pMax);
    return a;
}

// Unfinished runs do not count here: a level whose runs were all cut off has neither wins nor
// losses, and so no figures to plot.
bool Ended(const BalanceTable::Row& pRow) { return pRow.Wins + pRow.Losses > 0; }

// Runs of consecutive levels with at least one ended run: a level where nothing ended has no
// figures, and a line drawn through it as zero would read as a level lost.
std::vector<std::vector<BalanceTable::Row>> EndedStretches(const BalanceTable& pTable) {
    // Starts with one empty stretch so that back() is valid from the first row. A gap opens a new
    // stretch only when the last one holds something, so several missing levels in a row leave a
    // single break: with 1, 2 and 5 ended and 3 and 4 not, the result is {1, 2} and {5}.
    std::vector<std::vector<BalanceTable::Row>> stretches(1);
    for (const BalanceTable::Row& row : pTable.Rows()) {
        if (Ended(row))
            stretches.back().push_back(row);
        else if (!stretches.back().empty())
            stretches.emplace_back();
    }
    // A gap at the end, or a table where nothing ended, leaves an empty stretch behind. Without
    // this the callers would write a shape with no points.
    if (stretches.back().empty()) stretches.pop_back();
    return stretches;
}

void Frame(std::ostringstream& pOut, const Axes& pAxes, const BalanceTable& pTable, const std::string& pUnit) {
    pOut << "<line class=\"axis\" x1=\"" << LEFT << "\" y1=\"" << HEIGHT - BOTTOM << "\" x2=\"" << WIDTH - RIGHT
         << "\" y2=\"" << HEIGHT - BOTTOM << "\"/>\n";
    pOut << "<line class=\"axis\" x1=\"" << LEFT << "\" y1=\"" << TOP << "\" x2=\"" << LEFT << "\" y2=\""
         << HEIGHT - BOTTOM << "\"/>\n";
    // Five lines, from zero to Max in quarters. Max 100 is labelled 0, 25, 50, 75, 100; below 10
    // one decimal is kept, so Max 2 reads 0.0, 0.5, 1.0, 1.5, 2.0. The 4 units added to y lower
    // the text's baseline so that the label sits level with its line.
    for (int i = 0; i <= 4; ++i) {
        const double v = pAxes.Max * i / 4.0;
        pOut << "<line class=\"grid\" x1=\"" << LEFT << "\" y1=\"" << Num(pAxes.Y(v)) << "\" x2=\"" << WIDTH - RIGHT
             << "\" y2=\"" << Num(pAxes.Y(v)) << "\"/><text class=\"tick\" x=\"" << LEFT - 6 << "\" y=\""
             << Num(pAxes.Y(v) + 4) << "\" text-anchor=\"end\">" << Num(v, pAxes.Max >= 10 ? 0 : 1) << pUnit
             << "</text>\n";
    }
    // Levels without an ended run are numbered too, so a break in a line can be matched to its
    // level.
    for (const BalanceTable::Row& row : pTable.Rows())
        pOut << "<text class=\"tick\" x=\"" << Num(pAxes.X(row.Level)) << "\" y=\"" << HEIGHT - BOTTOM + 16
             << "\" text-anchor=\"middle\">" << row.Level << "</text>\n";
    pOut << "<text class=\"tick\" x=\"" << (LEFT + WIDTH - RIGHT) / 2 << "\" y=\"" << HEIGHT - 4
         << "\" text-anchor=\"middle\">level</text>\n";
}

// Leaves the svg element open: the caller draws into it and must write the closing tag. The title
// goes unescaped into both a heading and a quoted attribute, so it may hold no double quote or
// markup characters.
void OpenChart(std::ostringstream& pOut, const std::string& pId, const std::string& pTitle) {
    pOut << "<h2>" << pTitle << "</h2>\n<svg id=\"" << pId << "\" viewBox=\"0 0 " << WIDTH << " " << HEIGHT
         << "\" width=\"" << WIDTH << "\" height=\"" << HEIGHT << "\" role=\"img\" aria-label=\"" << pTitle << "\">\n";
}

void WinRateChart(std::ostringstream& pOut, const BalanceTable& pTable) {
    // The scale is fixed at 0 to 100 and not fitted to the data, so the pages of two sweeps can be
    // compared by eye. The rates are shares from 0 to 1, hence the factor 100 wherever one is
    // drawn.
    const Axes a = AxesFor(pTable, 100.0);
    OpenChart(pOut, "win-rate", "Win rate per level, with its 95% interval");
    Frame(pOut, a, pTable, "%");
    for (const auto& stretch : EndedStretches(pTable)) {
        std::string band, line;
        // The band's outline runs left to right along the upper bounds and then, in the reverse
        // loop, right to left along the lower ones. Both in the same direction would make the
        // polygon cross itself.
        for (const BalanceTable::Row& r : stretch) band += Num(a.X(r.Level)) + "," + Num(a.Y(100 * r.WinHigh)) + " ";
        for (auto r = stretch.rbegin(); r != stretch.rend(); ++r)
            band += Num(a.X(r->Level)) + "," + Num(a.Y(100 * r->WinLow)) + " ";
        for (const BalanceTable::Row& r : stretch) line += Num(a.X(r.Level)) + "," + Num(a.Y(100 * r.WinRate)) + " ";
        pOut << "<polygon class=\"band\" points=\"" << band << "\"/>\n<polyline class=\"line friend\" points=\"" << line
             << "\"/>\n";
    }
    // The circles come after the lines, so they lie on top. They are also what shows a level that
    // stands alone between two gaps, since a polyline of one point draws nothing.
    for (const BalanceTable::Row& r : pTable.Rows()) {
        if (Ended(r))
            pOut << "<circle class=\"point\" cx=\"" << Num(a.X(r.Level)) << "\" cy=\"" << Num(a.Y(100 * r.WinRate))
                 << "\" r=\"4\" data-level=\"" << r.Level << "\" data-win-rate=\"" << Num(100 * r.WinRate)
                 << "\" data-ci-low=\"" << Num(100 * r.WinLow) << "\" data-ci-high=\"" << Num(100 * r.WinHigh)
                 << "\"><title>level " << r.Level << ": " << Num(100 * r.WinRate) << "% [" << Num(100 * r.WinLow)
                 << ", " << Num(100 * r.WinHigh) << "]</title></circle>\n";
        // Not an alternative to the circle: a level can have ended and unfinished runs, and then
        // shows both. The triangle hangs at the top of the plot, with the count under it, because
        // a level without ended runs has no rate to place it by.
        if (r.Unfinished > 0)
            pOut << "<g class=\"unfinished\" data-level=\"" << r.Level << "\" data-unfinished=\"" << r.Unfinished
                 << "\"><path d=\"M" << Num(a.X(r.Level)) << "," << TOP + 2 << " l-6,10 h12 z\"/><text x=\""
                 << Num(a.X(r.Level)) << "\" y=\"" << TOP + 24 << "\" text-anchor=\"middle\">" << r.Unfinished
                 << "</text></g>\n";
    }
    pOut << "</svg>\n<p class=\"legend\"><span class=\"key band\"></span> 95% interval "
            "<span class=\"key unfinished\">&#9650;</span> runs that did not end (count)</p>\n";
}

// One bar a level for a mean, with a marker a level above it where the series has one.
struct BarSeries {
    // The texts are written into the page as they are, without escaping, so they must be plain
    // text; DataName and MarkName must also be fit for an attribute name.
    const char* Id;
    const char* Title;
    const char* Unit;
    const char* DataName;  // the bar's value, as data-<DataName>
    double (*Value)(const BalanceTable::Row&);
    const char* MarkName = nullptr;  // the marker's value, as data-<MarkName>
    // Null means the series has no marker. When it is set, MarkName must be set as well, because
    // BarChart streams that pointer as text.
    double (*Mark)(const BalanceTable::Row&) = nullptr;
};

void BarChart(std::ostringstream& pOut, const BalanceTable& pTable, const BarSeries& pSeries) {
    // The markers take part in the maximum, so a 95th percentile far above the mean still fits
    // inside the plot.
    double most = 0.0;
    for (const BalanceTable::Row& r : pTable.Rows())
        most = std::max({most, pSeries.Value(r), pSeries.Mark ? pSeries.Mark(r) : 0.0});
    const Axes a = AxesFor(pTable, most);
    OpenChart(pOut, pSeries.Id, pSeries.Title);
    Frame(pOut, a, pTable, pSeries.Unit);
    // A bar fills 60% of one level's share of the width, leaving space between neighbours: with 25
    // rows, 0.6 * 688 / 25 is about 16.5 units.
    const double bar = 0.6 * (WIDTH - LEFT - RIGHT) / std::max<std::size_t>(1, pTable.Rows().size());
    for (const BalanceTable::Row& r : pTable.Rows()) {
        if (!Ended(r)) continue;
        const double v = pSeries.Value(r);
        // An SVG rectangle is placed by its top edge and grows downwards, so the height is the
        // distance back to the zero line. With Max 50 a value of 25 starts at 110 and is 94 high.
        pOut << "<rect class=\"bar\" x=\"" << Num(a.X(r.Level) - bar / 2) << "\" y=\"" << Num(a.Y(v))
             << "\" width=\"" << Num(bar) << "\" height=\"" << Num(a.Y(0) - a.Y(v)) << "\" data-level=\"" << r.Level
             << "\" data-" << pSeries.DataName << "=\"" << Num(v) << "\"><title>level " << r.Level << ": " << Num(v)
             << pSeries.Unit << "</title></rect>\n";
        if (!pSeries.Mark) continue;
        const double m = pSeries.Mark(r);
        // The marker is a level stroke as wide as the bar and centred on the same x, so the two
        // read as a pair.
        pOut << "<line class=\"mark\" x1=\"" << Num(a.X(r.Level) - bar / 2) << "\" y1=\"" << Num(a.Y(m))
             << "\" x2=\"" << Num(a.X(r.Level) + bar / 2) << "\" y2=\"" << Num(a.Y(m)) << "\" data-level=\"" << r.Level
             << "\" data-" << pSeries.MarkName << "=\"" << Num(m) << "\"><title>level " << r.Level << ": " << Num(m)
             << pSeries.Unit << "</title></line>\n";
    }
    pOut << "</svg>\n";
    if (pSeries.Mark)
        pOut << "<p class=\"legend\"><span class=\"key bar\"></span> mean <span class=\"key mark\"></span> 95th "
                "percentile</p>\n";
}

const BarSeries SECONDS = {"seconds", "Mean game seconds per level", " s", "mean-seconds",
                           [](const BalanceTable::Row& r) { return r.MeanSeconds; }};
// The one series with a marker; the other two leave the last two fields at null, which also leaves
// out the legend. Lambdas without captures convert to the plain function pointers the fields hold.
const BarSeries FIGHT = {"fight-seconds", "Fight seconds per level, from the fight's start to the result", " s",
                         "mean-fight-seconds", [](const BalanceTable::Row& r) { return r.MeanFightSeconds; },
                         "p95-fight-seconds", [](const BalanceTable::Row& r) { return r.P95FightSeconds; }};
const BarSeries SWIPES = {"swipes", "Mean swipes per level", "", "mean-swipes",
                          [](const BalanceTable::Row& r) { return r.MeanSwipes; }};

void PointsChart(std::ostringstream& pOut, const BalanceTable& pTable) {
    double most = 0.0;
    for (const BalanceTable::Row& r : pTable.Rows()) most = std::max({most, r.MeanFriendPoints, r.MeanEnemyPoints});
    // One scale for both armies: the gap between the two lines is the comparison the chart is for.
    const Axes a = AxesFor(pTable, most);
    OpenChart(pOut, "points", "Army points when the fight began: ours against the enemy's");
    Frame(pOut, a, pTable, "");
    // The word serves as CSS class, as part of the data attribute's name and as text in the
    // tooltip, so renaming it means changing the style sheet too. Its first letter picks which
    // army's figures are read.
    for (const char* side : {"friend", "enemy"}) {
        const bool ours = side[0] == 'f';
        for (const auto& stretch : EndedStretches(pTable)) {
            std::string line;
            for (const BalanceTable::Row& r : stretch)
                line += Num(a.X(r.Level)) + "," + Num(a.Y(ours ? r.MeanFriendPoints : r.MeanEnemyPoints)) + " ";
            pOut << "<polyline class=\"line " << side << "\" points=\"" << line << "\"/>\n";
        }
        for (const BalanceTable::Row& r : pTable.Rows()) {
            if (!Ended(r)) continue;
            const double v = ours ? r.MeanFriendPoints : r.MeanEnemyPoints;
            pOut << "<circle class=\"point " << side << "\" cx=\"" << Num(a.X(r.Level)) << "\" cy=\"" << Num(a.Y(v))
                 << "\" r=\"3\" data-level=\"" << r.Level << "\" data-" << side << "-points=\"" << Num(v)
                 << "\"><title>level " << r.Level << ", " << side << ": " << Num(v) << "</title></circle>\n";
        }
    }
    pOut << "</svg>\n<p class=\"legend\"><span class=\"key friend\"></span> our army "
            "<span class=\"key enemy\"></span> the enemy army</p>\n";
}

void Table(std::ostringstream& pOut, const BalanceTable& pTable) {
    pOut << "<h2>Table</h2>\n<table id=\"table\">\n<tr><th>level</th><th>runs</th><th>wins</th><th>losses</th>"
            "<th>unfinished</th><th>win rate</th><th>95% interval</th><th>mean seconds</th><th>mean fight seconds</th>"
            "<th>95th percentile fight seconds</th><th>mean swipes</th>"
            "<th>our points</th><th>enemy points</th></tr>\n";
    // No level is left out here, unlike in the charts; one with unfinished runs gets the class
    // that tints its row.
    for (const BalanceTable::Row& r : pTable.Rows())
        pOut << "<tr" << (r.Unfinished > 0 ? " class=\"unfinished\"" : "") << "><td>" << r.Level << "</td><td>"
             << r.Runs << "</td><td>" << r.Wins << "</td><td>" << r.Losses << "</td><td>" << r.Unfinished << "</td><td>"
             << Num(100 * r.WinRate) << "%</td><td>" << Num(100 * r.WinLow) << "% to " << Num(100 * r.WinHigh)
             << "%</td><td>" << Num(r.MeanSeconds) << "</td><td>" << Num(r.MeanFightSeconds) << "</td><td>"
             << Num(r.P95FightSeconds) << "</td><td>" << Num(r.MeanSwipes) << "</td><td>"
             << Num(r.MeanFriendPoints) << "</td><td>" << Num(r.MeanEnemyPoints) << "</td></tr>\n";
    pOut << "</table>\n";
}

// The class names must match those the functions above write. A plain .point already has our
// army's blue, so only the enemy's points override it.
constexpr const char* STYLE = R"(<style>
body { font-family: sans-serif; margin: 24px; color: #222; background: #fff; }
svg { display: block; background: #fafaf7; border: 1px solid #ddd; }
.axis { stroke: #444; stroke-width: 1; }
.grid { stroke: #ddd; stroke-width: 1; }
.tick { font-size: 11px; fill: #555; }
.band { fill: #9cc3ef; fill-opacity: 0.45; stroke: none; }
.line { fill: none; stroke-width: 2; }
.line.friend { stroke: #1f5fbf; }
.line.enemy { stroke: #c23b22; }
.point { fill: #1f5fbf; }
.point.enemy { fill: #c23b22; }
.bar { fill: #5f9e4f; }
.mark { stroke: #222; stroke-width: 2; }
.unfinished { fill: #d4000f; font-size: 11px; font-weight: bold; }
tr.unfinished td { background: #fde2e2; }
.key { display: inline-block; width: 14px; height: 10px; margin: 0 4px 0 12px; }
.key.bar { background: #5f9e4f; } .key.mark { height: 2px; background: #222; }
.key.band { background: #9cc3ef; } .key.friend { background: #1f5fbf; } .key.enemy { background: #c23b22; }
.key.unfinished { width: auto; height: auto; color: #d4000f; }
table { border-collapse: collapse; margin-top: 8px; font-size: 13px; }
td, th { border: 1px solid #ccc; padding: 3px 8px; text-align: right; }
</style>
)";

}  // namespace

std::string BalanceHtml::Page(const BalanceTable& pTable) {
    std::ostringstream out;
    // The largest run count of any level, so a table with uneven levels is headed by its fullest
    // one.
    int runs = 0;
    for (const BalanceTable::Row& r : pTable.Rows()) runs = std::max(runs, r.Runs);
    // The policy forbids the page to load anything and makes one exception, for inline styles;
    // without that exception the style block would be ignored.
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
           "<title>Grid Legion balance</title>\n"
        << STYLE << "</head>\n<body>\n<h1>Grid Legion balance</h1>\n<p>The greedy bot from a fresh start, " << runs
        << " seeds a level; " << pTable.TotalUnfinished() << " runs did not end.</p>\n";
    // AxesFor reads the first and last row. An empty table still gives a whole page, with the
    // headings and a table of just its header row.
    if (!pTable.Rows().empty()) {
        WinRateChart(out, pTable);
        BarChart(out, pTable, SECONDS);
        BarChart(out, pTable, FIGHT);
        BarChart(out, pTable, SWIPES);
        PointsChart(out, pTable);
    }
    Table(out, pTable);
    out << "</body>\n</html>\n";
    return out.str();
}

bool BalanceHtml::Write(const BalanceTable& pTable, const std::string& pPath, std::string& pError) {
    std::string why;
    if (!eng::OutputFile::Prepare(pPath, why)) {
        pError = "cannot write the report: " + why;
        return false;
    }
    // Replaces an earlier report at this path; binary mode keeps the line ends as they were built.
    std::ofstream out(pPath, std::ios::binary | std::ios::trunc);
    if (out) out << Page(pTable);
    // The flush belongs to the check: a full disk may show only when the buffered text is written
    // out, and a failure in the stream's destructor would go unnoticed.
    if (!out || !out.flush()) {
        pError = std::string("cannot write the report: ") + std::strerror(errno);
        return false;
    }
    return true;
}
