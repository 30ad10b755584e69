/*
 * Turns script text into a list of commands, one per line, ready to be run in order. Load reads
 * the file under a size limit and passes the text to Parse, which strips comments, splits each
 * line into words and checks them against the command's form. The first bad line ends the parse
 * with its number in the error, so RunSession only gets to play scripts that parsed to the end.
 */
#include "Script.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/InputFile.h"
#include "engine/core/PrintableText.h"

namespace {

// The longest wait a line may ask for. A run goes as fast as the machine allows, but a level
// still costs real time per simulated second: "wait 1e300" would never return.
constexpr double MAX_SECONDS = 3600.0;
// 1u << 20 is 1048576 bytes.
constexpr std::size_t MAX_SCRIPT_BYTES = 1u << 20;

// The whole word must be a number in range. For "5s" stod stops after one of two characters, so
// the length test fails; "inf" and "nan" do parse and are turned away by isfinite; "abc" and
// "1e999" make stod throw.
bool ParseSeconds(const std::string& pText, double& pOut) {
    if (pText.empty()) return false;
    size_t used = 0;
    try {
        pOut = std::stod(pText, &used);
    } catch (...) {
        return false;
    }
    return used == pText.size() && std::isfinite(pOut) && pOut >= 0.0 && pOut <= MAX_SECONDS;
}

// The cast makes the message say 3600 instead of 3600.000000.
std::string SecondsText() { return std::to_string(static_cast<int>(MAX_SECONDS)); }

std::vector<std::string> Words(const std::string& pText) {
    std::istringstream in(pText);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

bool Script::Parse(const std::string& pSource, Script& pOut, std::string& pError) {
    // On failure pOut keeps the lines before the bad one, so callers must go by the return value.
    pOut.Lines.clear();
    std::istringstream in(pSource);
    std::string raw;
    // Blank and comment lines count too, so the number matches what a text editor shows.
    for (int number = 1; std::getline(in, raw); ++number) {
        // A # cuts the line wherever it stands, so the text of a type command cannot contain one.
        if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        const std::vector<std::string> w = Words(raw);
        if (w.empty()) continue;
        auto fail = [&](const std::string& pWhy) {
            pError = "line " + std::to_string(number) + ": " + pWhy;
            return false;
        };
        Line line;
        line.Number = number;
        const std::string& op = w[0];
        if (op == "wait") {
            line.Kind = Op::Wait;
            if (w.size() != 2 || !ParseSeconds(w[1], line.Seconds))
                return fail("expected: wait SECONDS (0 to " + SecondsText() + ")");
        } else if (op == "tap" || op == "fight" || op == "dump" || op == "quit") {
            if (w.size() != 1) return fail("'" + op + "' takes nothing");
            line.Kind = op == "tap" ? Op::Tap : op == "fight" ? Op::Fight : op == "dump" ? Op::Dump : Op::Quit;
        } else if (op == "swipe") {
            line.Kind = Op::Swipe;
            if (w.size() == 2) {
                if (w[1] == "up") line.Direction = eng::SwipeDirection::Up;
                if (w[1] == "down") line.Direction = eng::SwipeDirection::Down;
                if (w[1] == "left") line.Direction = eng::SwipeDirection::Left;
                if (w[1] == "right") line.Direction = eng::SwipeDirection::Right;
            }
            // None is left both by a missing or extra word and by an unknown one such as "north".
            if (line.Direction == eng::SwipeDirection::None) return fail("expected: swipe up|down|left|right");
        } else if (op == "click") {
            line.Kind = Op::Click;
            if (w.size() != 2) return fail("expected: click PanelName/ChildPath");
            line.Path = w[1];
        } else if (op == "type") {
            line.Kind = Op::Type;
            if (w.size() < 2) return fail("expected: type PanelName/ChildPath TEXT");
            line.Path = w[1];
            // The text is the rest of the line after the path, as typed.
            const size_t at = raw.find(w[1], raw.find("type") + 4) + w[1].size();
            // For "type A/B  Bob" the path is found at 5, at becomes 8 and start 10, which gives
            // "Bob". With nothing after the path start is npos and the text is empty, which is
            // allowed.
            const size_t start = raw.find_first_not_of(" \t", at);
            line.Text = start == std::string::npos ? "" : raw.substr(start);
            while (!line.Text.empty() && (line.Text.back() == ' ' || line.Text.back() == '\t' || line.Text.back() == '\r'))
                line.Text.pop_back();
        } else if (op == "until") {
            line.Kind = Op::UntilEnd;
            if (w.size() != 3 || w[1] != "end" || !ParseSeconds(w[2], line.Seconds))
                return fail("expected: until end SECONDS (0 to " + SecondsText() + ")");
        } else if (op == "focus") {
            line.Kind = Op::Focus;
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return fail("expected: focus off|on");
            line.On = w[1] == "on";
        } else {
            return fail("unknown command '" + eng::PrintableText(op, 32) + "'");
        }
        pOut.Lines.push_back(std::move(line));
    }
    return true;
}

bool Script::Load(const std::string& pFile, Script& pOut, std::string& pError, std::string* pText) {
    // A script is a few lines; a megabyte is already far more than anyone writes by hand.
    std::optional<std::string> text = eng::InputFile::Read(pFile, pError, MAX_SCRIPT_BYTES);
    if (!text || !Parse(*text, pOut, pError)) return false;
    // Handed over only after a successful parse; on failure the caller's string stays as it was.
    if (pText) *pText = std::move(*text);
    return true;
}
