/*
 * Converts a session between its line-based text and a Replay, and loads and saves that text.
 * Parse wants the version line first and then hands each line to ParseLine, which picks a reader
 * by the first word. Input events wait in Totals until a frame line moves them into a Run, so the
 * order of lines is the order of play. ToText writes the same words from the same tables, so a
 * change to one side of the format needs the matching change on the other.
 */
#include "Replay.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Bot.h"
#include "engine/core/InputFile.h"
#include "engine/core/OutputFile.h"
#include "engine/core/PrintableText.h"

namespace {

using Kind = Replay::Event::Kind;

// The replay's words for the events, in the order of Kind.
constexpr const char* EVENT_WORDS[] = {"screen", "press",  "move", "release",   "swipe",   "fight",
                                       "escape", "text",   "backspace", "end-edit", "ad-close", "cancel",
                                       "focus",  "minimized", "dump", "focus-next", "focus-previous",
                                       "focus-move", "confirm"};
// Checks the count, not the order, and relies on Confirm being the last Kind. A new kind goes
// before Confirm, with its word at the same position in the table, because both reading and
// writing use the position as the Kind.
static_assert(std::size(EVENT_WORDS) == static_cast<size_t>(Kind::Confirm) + 1, "a word for every kind");

// Paired by index with DIRECTION_VALUES: the reader goes from word to value and the writer from
// value to word.
constexpr const char* DIRECTIONS[] = {"up", "down", "left", "right"};
constexpr eng::SwipeDirection DIRECTION_VALUES[] = {eng::SwipeDirection::Up, eng::SwipeDirection::Down,
                                                   eng::SwipeDirection::Left, eng::SwipeDirection::Right};

// The dump stays on one line and turns a newline in the text into an escape, so a value can't
// split a line of the replay. Bytes that are not valid UTF-8 become the replacement character and
// don't read back as they were.
std::string Quote(const std::string& pText) {
    // Replaced, not refused: a typed text or a saved value may hold any bytes.
    return nlohmann::json(pText).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Nine significant digits are enough for any float to read back as the same float: a step of 1/60
// is written as 0.0166666675. A double is rounded to those nine digits.
std::string Number(double pValue) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", pValue);
    return text;
}

const char* KindWord(eng::Preferences::Kind pKind) {
    switch (pKind) {
        case eng::Preferences::Kind::Float: return "float";
        case eng::Preferences::Kind::String: return "string";
        default: return "int";
    }
}

// Reads one line's words after its first; each reader fails with a message for the line.
class Words {
public:
    explicit Words(const std::string& pRest) : mIn(pRest) {}

    // Takes one quoted string and leaves the words after it for the next reader. From "a\"b" int 5
    // the scan passes the escaped quote, stops at the closing one at index 5, parses those six
    // characters and puts " int 5" back.
    bool String(std::string& pOut, std::string& pError) {
        mIn >> std::ws;
        std::string rest;
        std::getline(mIn, rest);
        // A JSON string, then maybe more words: find where the string ends.
        std::size_t end = 1;
        // The flag covers exactly one character, so after two backslashes a quote does close the
        // string.
        for (bool escaped = false; end < rest.size(); ++end) {
            if (escaped)
                escaped = false;
            else if (rest[end] == '\\')
                escaped = true;
            else if (rest[end] == '"')
                break;
        }
        // An unclosed string runs the scan to the end of the text and leaves j null. With
        // exceptions turned off, bad JSON gives a discarded value; both fail the is_string test
        // below.
        const nlohmann::json j = rest.empty() || rest[0] != '"' || end >= rest.size()
                                     ? nlohmann::json()
                                     : nlohmann::json::parse(rest.substr(0, end + 1), nullptr, false);
        if (!j.is_string()) {
            pError = "expected a quoted string";
            return false;
        }
        pOut = j.get<std::string>();
        // Reading to the end of the line set the stream's end flag; unless it is cleared, the next
        // reader would fail even with new text in place.
        mIn.clear();
        mIn.str(rest.substr(end + 1));
        return true;
    }

    bool Real(double pMin, double pMax, double& pOut, std::string& pError) {
        std::string word;
        char* end = nullptr;
        if (mIn >> word) pOut = std::strtod(word.c_str(), &end);
        // The empty test must come first, because end is still null when no word was read. A
        // trailing character as in 1.5x is refused, and so are nan and inf, which strtod accepts.
        // pOut may already be overwritten when this fails.
        if (word.empty() || *end != '\0' || !std::isfinite(pOut) || pOut < pMin || pOut > pMax) {
            pError = "expected a number from " + Number(pMin) + " to " + Number(pMax);
            return false;
        }
        return true;
    }

    bool Whole(long long pMin, long long pMax, long long& pOut, std::string& pError) {
        std::string word;
        mIn >> word;
        // strtoll sets errno on overflow but doesn't clear it. Without the check, a number that is
        // too large would come back as the largest long long and pass wherever that is the upper
        // limit, as it is for the seed.
        errno = 0;
        char* end = nullptr;
        const long long v = word.empty() ? 0 : std::strtoll(word.c_str(), &end, 10);
        if (word.empty() || *end != '\0' || errno != 0 || v < pMin || v > pMax) {
            pError = "expected a whole number from " + std::to_string(pMin) + " to " + std::to_string(pMax);
            return false;
        }
        pOut = v;
        return true;
    }

    bool Word(std::string& pOut, std::string& pError) {
        if (mIn >> pOut) return true;
        pError = "a word is missing";
        return false;
    }

    // Parse calls this after each line that read well, so the readers needn't check for leftovers
    // themselves: "escape 1" fails here.
    bool End(std::string& pError) {
        std::string extra;
        if (!(mIn >> extra)) return true;
        pError = "unexpected text after the line's values";
        return false;
    }

private:
    std::istringstream mIn;
};

constexpr double MAX_POINT = 1e6;

bool ParsePoint(Words& pWords, glm::vec2& pOut, std::string& pError) {
    double x = 0, y = 0;
    if (!pWords.Real(-MAX_POINT, MAX_POINT, x, pError) || !pWords.Real(-MAX_POINT, MAX_POINT, y, pError)) return false;
    pOut = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

// Reads just the values its kind carries. Kinds without any succeed at once in the default case,
// and the rest of pOut keeps its defaults.
bool ParseEvent(Kind pKind, Words& pWords, Replay::Event& pOut, std::string& pError) {
    pOut.What = pKind;
    switch (pKind) {
        case Kind::Screen: {
            // These limits keep the size positive and small enough for a float to hold it exactly.
            long long w = 0, h = 0;
            if (!pWords.Whole(1, 100000, w, pError) || !pWords.Whole(1, 100000, h, pError)) return false;
            pOut.Point = glm::vec2(static_cast<float>(w), static_cast<float>(h));
            return true;
        }
        case Kind::Press:
        case Kind::Move:
        case Kind::Release: return ParsePoint(pWords, pOut.Point, pError);
        case Kind::Swipe:
        case Kind::FocusMove: {
            std::string word;
            if (!pWords.Word(word, pError)) return false;
            for (int i = 0; i < 4; ++i)
                if (word == DIRECTIONS[i]) {
                    pOut.Direction = DIRECTION_VALUES[i];
                    return true;
                }
            pError = "expected up, down, left or right";
            return false;
        }
        case Kind::Text: return pWords.String(pOut.Text, pError);
        case Kind::Focus:
        case Kind::Minimized: {
            std::string word;
            if (!pWords.Word(word, pError)) return false;
            if (word != "on" && word != "off") {
                pError = "expected on or off";
                return false;
            }
            pOut.On = word == "on";
            return true;
        }
        default: return true;
    }
}

// Numbers are stored as text rebuilt from the parsed value, so "int 007" is kept as 7 and "float
// 0.50" as 0.5. A string is kept as its unquoted content.
bool ParsePref(Words& pWords, Replay::Pref& pOut, std::string& pError) {
    std::string kind;
    if (!pWords.String(pOut.Key, pError) || !pWords.Word(kind, pError)) return false;
    if (kind == "string") {
        pOut.Kind = eng::Preferences::Kind::String;
        return pWords.String(pOut.Value, pError);
    }
    double v = 0;
    if (kind == "int") {
        long long whole = 0;
        if (!pWords.Whole(INT32_MIN, INT32_MAX, whole, pError)) return false;
        pOut.Kind = eng::Preferences::Kind::Int;
        pOut.Value = std::to_string(whole);
        return true;
    }
    // The limits lie just inside the range of a float, so the value still fits when it is stored
    // as one.
    if (kind == "float" && pWords.Real(-3.4e38, 3.4e38, v, pError)) {
        pOut.Kind = eng::Preferences::Kind::Float;
        pOut.Value = Number(v);
        return true;
    }
    // A float that failed has already set its message; only an unknown kind leaves it empty. This
    // relies on pError being empty on entry, and Parse passes a fresh one for each line.
    if (pError.empty()) pError = "expected int, float or string";
    return false;
}

// A day of play is more than any session: a few lines asking for more would play for hours.
constexpr double MAX_GAME_SECONDS = 24 * 3600.0;
// Frames of next to no time cost as much to play: a day of them at 240 frames a second at most.
constexpr long long MAX_FRAMES = 24 * 3600 * 240LL;

// What the lines read so far add up to.
struct Totals {
    std::vector<Replay::Event> Pending;  // the events of the next frames
    double Seconds = 0.0;
    long long Frames = 0;
};

bool AddFrames(long long pCount, double pDelta, Totals& pTotals, std::string& pError) {
    // The step is narrowed to float first because that is what the Run stores, so the total is of
    // the steps that will be played.
    pTotals.Seconds += static_cast<double>(pCount) * static_cast<float>(pDelta);
    pTotals.Frames += pCount;
    if (pTotals.Seconds > MAX_GAME_SECONDS) {
        pError = "the frames add up to more than 24 hours of game time";
        return false;
    }
    // Needed beside the time limit: "frames 1000000000 0" adds no seconds at all but exceeds the
    // 20736000 frames allowed. The sum can't overflow, since a line adds at most a billion and the
    // first total over the limit ends the reading.
    if (pTotals.Frames > MAX_FRAMES) {
        pError = "the frames add up to more than " + std::to_string(MAX_FRAMES) + " frames";
        return false;
    }
    return true;
}

bool ParseBot(Words& pWords, std::string& pOut, std::string& pError) {
    std::string name;
    if (!pWords.Word(name, pError)) return false;
    for (const char* known : Bot::NAMES)
        if (name == known) {
            pOut = name;
            return true;
        }
    pError = "unknown bot \"" + eng::PrintableText(name) + "\" (greedy or random)";
    return false;
}

bool ParseClock(Words& pWords, std::string& pOut, std::string& pError) {
    std::string text;
    if (!pWords.Word(text, pError)) return false;
    // The clock is read as a single word, so date and time must be joined by the T with no space.
    if (!RunSetup::IsClockText(text)) {
        pError = "expected YYYY-MM-DDTHH:MM:SS";
        return false;
    }
    pOut = text;
    return true;
}

// One line of a replay into pOut; pTotals collects the events of the next frames.
bool ParseLine(const std::string& pWord, Words& pWords, Replay& pOut, Totals& pTotals, std::string& pError) {
    // Events pile up here across lines; the next frame line takes them all, in the order they were
    // written.
    std::vector<Replay::Event>& pending = pTotals.Pending;
    // The index of the matching word is cast straight to its Kind.
    for (int i = 0; i < static_cast<int>(std::size(EVENT_WORDS)); ++i)
        if (pWord == EVENT_WORDS[i]) {
            Replay::Event e;
            if (!ParseEvent(static_cast<Kind>(i), pWords, e, pError)) return false;
            pending.push_back(e);
            return true;
        }
    long long whole = 0;
    double real = 0;
    std::string text;
    if (pWord == "frames" || pWord == "frame") {
        // "frame" has no count and keeps this one; "frames" reads over it. The count has to be
        // read before the step, as that is their order on the line.
        whole = 1;
        if ((pWord == "frames" && !pWords.Whole(1, 1'000'000'000, whole, pError)) ||
            !pWords.Real(0.0, Replay::MAX_DELTA, real, pError) || !AddFrames(whole, real, pTotals, pError))
            return false;
        // AddFrame adds a single frame, either in a new Run or onto the last one, so the last Run
        // exists afterwards and takes the others. "frames 3 0.5" gives 1 + 2 = 3; after a Run of 5
        // such frames with no events between, it becomes 6 and then 8.
        pOut.AddFrame(pending, static_cast<float>(real));
        pOut.Runs.back().Count += whole - 1;
        return true;
    }
    if (pWord == "seed") {
        if (!pWords.Whole(0, INT64_MAX, whole, pError)) return false;
        pOut.Setup.Seed = static_cast<std::uint64_t>(whole);
        return true;
    }
    // A setting given twice keeps its last value, while script and pref lines add up in file
    // order.
    if (pWord == "now") return ParseClock(pWords, pOut.Setup.Now, pError);
    if (pWord == "build-id") return pWords.String(pOut.Setup.BuildId, pError);
    if (pWord == "lang") return pWords.String(pOut.Setup.Lang, pError);
    // The assignment is also the result: it sets the flag and accepts the line. The same goes for
    // "window".
    if (pWord == "offline") return pOut.Setup.Offline = true;
    if (pWord == "window") return pOut.Setup.Window = true;
    if (pWord == "ad-fill") return pWords.Real(0.0, 1.0, pOut.Setup.AdFill, pError);
    if (pWord == "bot") return ParseBot(pWords, pOut.Setup.Bot, pError);
    if (pWord == "levels") {
        if (!pWords.Whole(1, INT32_MAX, whole, pError)) return false;
        pOut.Setup.Levels = static_cast<int>(whole);
        return true;
    }
    if (pWord == "max-sim-seconds") return pWords.Real(0.0, 1e9, pOut.Setup.MaxSimSeconds, pError);
    if (pWord == "script") {
        if (!pWords.String(text, pError)) return false;
        pOut.Setup.ScriptLines.push_back(text);
        return true;
    }
    if (pWord == "pref") {
        Replay::Pref pref;
        if (!ParsePref(pWords, pref, pError)) return false;
        pOut.Prefs.push_back(pref);
        return true;
    }
    pError = "unknown line \"" + eng::PrintableText(pWord, 40) + "\"";
    return false;
}

}  // namespace

// A frame joins the last Run only if no input came before it and its step is exactly equal, since
// a Run's events apply before its first frame. Events followed by three equal frames make one Run
// with a Count of 3. The exact comparison of floats is wanted: a step that is merely close would
// change the playback.
void Replay::AddFrame(std::vector<Event>& pPending, float pDelta) {
    if (pPending.empty() && !Runs.empty() && Runs.back().Delta == pDelta) {
        ++Runs.back().Count;
        return;
    }
    Runs.push_back(Run{std::move(pPending), pDelta, 1});
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly
    // before the caller fills it again.
    pPending.clear();
}

std::string Replay::FloatText(float pValue) { return Number(pValue); }

long long Replay::FrameCount() const {
    long long n = 0;
    for (const Run& r : Runs) n += r.Count;
    return n;
}

// Settings that are not in use are left out, and Parse then leaves them at their defaults. A
// negative AdFill counts as not in use, while 0 is written, because a fill of zero is a setting of
// its own.
std::string Replay::ToText() const {
    std::ostringstream out;
    out << "# Grid Legion replay; play it with: gridlegion --headless --replay FILE\n"
        << "replay " << VERSION << "\nseed " << Setup.Seed << "\n";
    if (!Setup.Now.empty()) out << "now " << Setup.Now << "\n";
    out << "build-id " << Quote(Setup.BuildId) << "\n";
    if (!Setup.Lang.empty()) out << "lang " << Quote(Setup.Lang) << "\n";
    if (Setup.Offline) out << "offline\n";
    if (Setup.AdFill >= 0.0) out << "ad-fill " << Number(Setup.AdFill) << "\n";
    if (Setup.Window) out << "window\n";
    if (Setup.Levels > 0) out << "levels " << Setup.Levels << "\n";
    if (Setup.MaxSimSeconds > 0.0) out << "max-sim-seconds " << Number(Setup.MaxSimSeconds) << "\n";
    if (!Setup.Bot.empty()) out << "bot " << Setup.Bot << "\n";
    for (const std::string& line : Setup.ScriptLines) out << "script " << Quote(line) << "\n";
    // A number's Value is already text and goes out bare, as ParsePref reads it with Whole or
    // Real; only strings are quoted.
    for (const Pref& p : Prefs)
        out << "pref " << Quote(p.Key) << " " << KindWord(p.Kind) << " "
            << (p.Kind == eng::Preferences::Kind::String ? Quote(p.Value) : p.Value) << "\n";
    for (const Run& run : Runs) {
        // Events go out before their frame line, because the reader attaches them to the frame
        // that follows.
        for (const Event& e : run.Events) {
            out << EVENT_WORDS[static_cast<int>(e.What)];
            switch (e.What) {
                // Written without a fraction, because the reader takes the size with Whole, which
                // refuses one.
                case Kind::Screen: out << " " << static_cast<int>(e.Point.x) << " " << static_cast<int>(e.Point.y); break;
                case Kind::Press:
                case Kind::Move:
                case Kind::Release: out << " " << Number(e.Point.x) << " " << Number(e.Point.y); break;
                case Kind::Swipe:
                case Kind::FocusMove:
                    for (int i = 0; i < 4; ++i)
                        if (DIRECTION_VALUES[i] == e.Direction) out << " " << DIRECTIONS[i];
                    break;
                case Kind::Text: out << " " << Quote(e.Text); break;
                case Kind::Focus:
                case Kind::Minimized: out << (e.On ? " on" : " off"); break;
                default: break;
            }
            out << "\n";
        }
        if (run.Count == 1)
            out << "frame " << Number(run.Delta) << "\n";
        else
            out << "frames " << run.Count << " " << Number(run.Delta) << "\n";
    }
    return out.str();
}

// Clears pOut first and fills it as it goes, so after a failure it holds the lines read up to then
// and shouldn't be used.
bool Replay::Parse(const std::string& pText, Replay& pOut, std::string& pError) {
    pOut = Replay();
    std::istringstream in(pText);
    // An event enters pOut only through a later frame line, so input added by hand needs a frame
    // after it.
    Totals totals;
    bool versioned = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++number;
        std::istringstream head(line);
        std::string word;
        if (!(head >> word) || word[0] == '#') continue;
        std::string rest;
        std::getline(head, rest);
        Words words(rest);
        std::string error;
        bool ok = false;
        if (!versioned) {
            long long version = 0;
            // Only the exact version passes. Another number gets the range message from Whole;
            // another first word gets the one below. Once this has succeeded, a second "replay"
            // line goes to ParseLine and is refused as unknown.
            ok = word == "replay" && words.Whole(VERSION, VERSION, version, error);
            if (!ok && error.empty()) error = "a replay starts with \"replay " + std::to_string(VERSION) + "\"";
            versioned = ok;
        } else {
            ok = ParseLine(word, words, pOut, totals, error);
        }
        // Skipped after a failure, so the first error is the one reported.
        if (ok) ok = words.End(error);
        if (!ok) {
            pError = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    // Reached when the text has nothing but blank lines and comments; any other first line has
    // already failed above.
    if (!versioned) {
        pError = "line 1: a replay starts with \"replay " + std::to_string(VERSION) + "\"";
        return false;
    }
    return true;
}

bool Replay::Load(const std::string& pFile, Replay& pOut, std::string& pError) {
    // Bounded and regular files only: "--replay /dev/zero" would never finish reading, a pipe
    // would never start. Hours of play in the window take a few megabytes; reading takes about
    // ten times the file's size in memory.
    std::optional<std::string> text = eng::InputFile::Read(pFile, pError, MAX_BYTES);
    // If the read fails, Parse is not called and pOut stays as it was.
    return text && Parse(*text, pOut, pError);
}

bool Replay::Save(const std::string& pFile, std::string& pError) const {
    // Written beside and renamed, so a crash leaves either the old file or the whole new one.
    const std::string part = pFile + ".part";
    std::string why;
    if (!eng::OutputFile::Prepare(part, why)) {
        pError = eng::PrintableText(part, 512) + " " + why;
        return false;
    }
    {
        // The enclosing block closes the file before it is renamed. Binary mode writes the
        // newlines as they are on every platform.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << ToText();
        // The flush brings out write errors that would otherwise stay in the buffer until the
        // destructor, which can't report them. A failed open is caught here too, since the stream
        // stays in its failed state.
        if (!out.flush()) {
            pError = std::string("cannot write: ") + std::strerror(errno);
            return false;
        }
    }
    if (std::rename(part.c_str(), pFile.c_str()) != 0) {
        // The reason is taken before the part file is removed, because that call may change errno.
        pError = std::string("cannot write: ") + std::strerror(errno);
        std::remove(part.c_str());
        return false;
    }
    return true;
}
