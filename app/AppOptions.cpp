#include "AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string_view>

#include "Bot.h"
#include "engine/core/DateTime.h"
#include "engine/core/PrintableText.h"

namespace {

// A folder of the XDG base directories: pVariable when it holds an absolute path (a relative one
// is ignored, as the XDG rules say), else pUnderHome in HOME; empty when neither serves. The game
// never falls back to the working folder: the save would depend on where it was started.
std::string XdgFolder(const char* pVariable, const char* pUnderHome) {
    if (const char* xdg = std::getenv(pVariable); xdg && xdg[0] == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/" + pUnderHome;
    return "";
}

std::string DefaultDataDir() {
    const std::string base = XdgFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? "" : base + "/gridlegion";
}

// A path option given as an empty text would quietly mean its default (for --data-dir, the real save).
CLI::Validator NonEmpty() {
    return CLI::Validator([](std::string& pValue) { return pValue.empty() ? "expected a path, not an empty text" : ""; },
                          "");
}

// Replays and the event log are the game's state: kept apart from the saves, under the state home.
std::string DefaultStateDir() {
    const std::string base = XdgFolder("XDG_STATE_HOME", ".local/state");
    return base.empty() ? "" : base + "/gridlegion";
}

// The installed data lies at a fixed path relative to the program, so an installed tree works
// under any prefix and after a move. Only the program in its own build folder reads the source
// tree's assets: an installed copy with its data missing says so instead of quietly playing with
// whatever the source tree holds.
std::string DefaultAssetsDir(std::string& pError) {
    namespace fs = std::filesystem;
    // A build that packs the assets into the program's own file system names where they lie.
    if (*GL_PACKED_ASSETS) return GL_PACKED_ASSETS;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        pError = "cannot tell where the program lies (" + ec.message() + "); pass --assets DIR";
        return {};
    }
    const fs::path installed = (exe.parent_path() / GL_ASSETS_FROM_BINARY).lexically_normal();
    if (fs::exists(installed / "GameConfig.json", ec)) return installed.string();
    if (fs::equivalent(exe.parent_path(), GL_BUILD_APP_DIR, ec)) return GL_SOURCE_ASSETS;
    pError = "no data assets in " + installed.string() + " (the installation is incomplete); pass --assets DIR";
    return {};
}

// The one way a number is read from the command line: decimal digits, and for a fraction a point
// and more digits, nothing else: no sign, space, exponent or hexadecimal. (Once one option read
// "0x10", "+5" and " 5", which the others refused.)
bool IsDecimal(std::string_view pText, bool pFraction) {
    const std::size_t point = pFraction ? pText.find('.') : std::string_view::npos;
    auto digits = [](std::string_view pPart) {
        return !pPart.empty() && pPart.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return point == std::string_view::npos ? digits(pText) : digits(pText.substr(0, point)) && digits(pText.substr(point + 1));
}

std::optional<unsigned long long> WholeValue(std::string_view pText) {
    unsigned long long v = 0;
    if (!IsDecimal(pText, false)) return std::nullopt;
    const auto r = std::from_chars(pText.data(), pText.data() + pText.size(), v);
    if (r.ec != std::errc() || r.ptr != pText.data() + pText.size()) return std::nullopt;
    return v;
}

std::optional<double> RealValue(const std::string& pText) {
    if (!IsDecimal(pText, true)) return std::nullopt;
    return std::strtod(pText.c_str(), nullptr);
}

// Checks that read as one short line ("--seed: expected a whole number, 0 or more"); the stock
// range checks print the largest double in full.
CLI::Validator WholeNumber(unsigned long long pMin, unsigned long long pMax, const std::string& pWhat) {
    return CLI::Validator(
        [pMin, pMax, pWhat](std::string& pValue) {
            const std::optional<unsigned long long> v = WholeValue(pValue);
            return v && *v >= pMin && *v <= pMax ? std::string() : "expected " + pWhat;
        },
        "");
}

// A whole number an int holds.
CLI::Validator Count() {
    constexpr int MAX = std::numeric_limits<int>::max();
    return WholeNumber(1, static_cast<unsigned long long>(MAX), "a whole number from 1 to " + std::to_string(MAX));
}

CLI::Validator Real(double pMax, bool pMaxIncluded, const std::string& pWhat) {
    return CLI::Validator(
        [pMax, pMaxIncluded, pWhat](std::string& pValue) {
            const std::optional<double> v = RealValue(pValue);
            return v && (pMaxIncluded ? *v <= pMax : *v < pMax) ? std::string() : "expected " + pWhat;
        },
        "");
}

CLI::Validator Seconds() { return Real(1e15, false, "seconds, 0 or more"); }

// 0 to 1.
CLI::Validator Share() { return Real(1.0, true, "a share from 0 to 1"); }

// Larger than any display; past it a window or its pictures would not be made at all.
constexpr int MAX_WINDOW_SIDE = 16384;

// "A<sep>B" with A and B whole numbers that fit an int, nothing else around them.
bool WholePair(const std::string& pText, const char* pSeparators, int& pFirst, int& pSecond) {
    const std::size_t at = pText.find_first_of(pSeparators);
    if (at == std::string::npos) return false;
    auto whole = [](std::string_view pPart, int& pOut) {
        const std::optional<unsigned long long> v = WholeValue(pPart);
        if (!v || *v > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return false;
        pOut = static_cast<int>(*v);
        return true;
    };
    const std::string_view text(pText);
    return whole(text.substr(0, at), pFirst) && whole(text.substr(at + 1), pSecond);
}

}  // namespace

std::optional<int> ParseAppOptions(int pArgc, char** pArgv, AppOptions& pOut) {
    CLI::App app{"Grid Legion: a merge board that becomes an army."};
    app.set_version_flag("--version", std::string("gridlegion ") + GL_VERSION);
    bool version = false;
    app.add_flag("--debug", pOut.Debug, "Open the debug panel (skin, level, restart) with Settings, for QA");
    app.add_flag("--headless", pOut.Headless, "Run without a window, frames of 1/60 s as fast as possible");
    CLI::Option* verbose = app.add_flag("-v,--verbose", pOut.Verbose, "Also show the engine's info lines");
    app.add_flag("-q,--quiet", pOut.Quiet, "Show only errors")->excludes(verbose);
    app.add_option("--data-dir", pOut.DataDir, "Where saved data lives")->check(NonEmpty());
    app.add_option("--assets", pOut.AssetsDir, "Where the data assets are read from")->check(NonEmpty());
    app.add_option("--seed", pOut.Setup.Seed, "Seed of the game's random generator")
        ->check(WholeNumber(0, std::numeric_limits<std::uint64_t>::max(), "a whole number, 0 or more"));
    app.add_option("--log", pOut.LogFile, "Write every engine log line to this file")->check(NonEmpty());
    app.add_option("--build-id", pOut.Setup.BuildId, "The build identifier");
    app.add_option("--now", pOut.Setup.Now, "Local date and time at start, YYYY-MM-DDTHH:MM:SS")
        ->check([](const std::string& v) {
            return RunSetup::IsClockText(v) ? std::string() : std::string("expected YYYY-MM-DDTHH:MM:SS");
        });
    app.add_option("--max-sim-seconds", pOut.Setup.MaxSimSeconds, "Give up after this many seconds of game time")
        ->check(Seconds());
    app.add_option("--bot", pOut.Setup.Bot, "A player that plays by itself")->check(CLI::IsMember(std::vector<std::string>(Bot::NAMES.begin(), Bot::NAMES.end())));
    app.add_option("--levels", pOut.Setup.Levels, "Stop after this many levels have ended")->check(Count());
    app.add_option("--script", pOut.ScriptFile, "Take input from a script file")->check(CLI::ExistingFile);
    app.add_option("--replay", pOut.ReplayFile, "Play a recorded session back headless (see DATA_DIR/replays)")
        ->check(CLI::ExistingFile)
        ->excludes("--script")
        ->excludes("--bot");
    app.add_option("--lang", pOut.Setup.Lang, "The system language (zh, zh-Hans, zh-Hant, en, ja, fr, ...)");
    app.add_flag("--offline", pOut.Setup.Offline, "No network reachability");
    app.add_option("--ad-fill", pOut.Setup.AdFill, "Share of ad loads that succeed (0 to 1)")->check(Share());
    app.add_option("--balance", pOut.BalanceSeeds, "Play levels 1 to 25 with the greedy bot on seeds 1..SEEDS")
        ->check(Count());
    app.add_option("--jobs", pOut.Jobs, "Balance worker processes (default: one per core)")
        ->check(Count());
    std::string shard;
    app.add_option("--shard", shard, "With --balance: play only shard I of N and print its runs as JSON lines")
        ->check([](const std::string& v) {
            int i = 0, n = 0;
            return WholePair(v, "/", i, n) && n >= 1 && n <= 100000 && i >= 1 && i <= n
                       ? std::string()
                       : std::string("expected I/N with 1 <= I <= N");
        });
    app.add_option("--balance-merge", pOut.BalanceMergeFiles, "Build the balance table from shard files")
        ->expected(1, -1);
    app.add_option("--balance-report", pOut.BalanceReportFile,
                   "With --balance or --balance-merge: also write the table and its charts as one HTML page")
        ->check(NonEmpty());
#ifdef GL_HAVE_TUNER
    app.add_option("--tune", pOut.TuneFile, "Search the game configuration for the targets in this file")
        ->check(CLI::ExistingFile);
    app.add_option("--tune-out", pOut.TuneOut, "With --tune: where the tuned GameConfig.json and its report go")
        ->check(NonEmpty());
    app.add_option("--tune-shards", pOut.TuneShards,
                   "With --tune: a shell command that prints a candidate's sweep as shard lines (see the README)")
        ->check(NonEmpty());
#endif
    std::string window;
    app.add_option("--window", window, "Window size WxH (default 540x960)")
        ->check([](const std::string& v) {
            int w = 0, h = 0;
            return WholePair(v, "xX", w, h) && w >= 200 && h >= 200 && w <= MAX_WINDOW_SIDE && h <= MAX_WINDOW_SIDE
                       ? std::string()
                       : "expected WxH, each from 200 to " + std::to_string(MAX_WINDOW_SIDE);
        });
    app.add_option("--screenshot", pOut.Screenshot, "After --frames frames, write the picture as PNG and quit")->check(NonEmpty());
    app.add_option("--frames", pOut.Frames, "Frames to run before the screenshot (or quitting)")
        ->check(Count());
    app.add_flag("--fullscreen", pOut.Fullscreen, "Start in full screen (F11 or Alt+Enter switches)");
    app.remove_option(app.get_option("--version"));
    app.add_flag("--version", version, "Print the version and the build identifier");
    try {
        app.parse(pArgc, pArgv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "gridlegion: " << eng::PrintableText(e.what(), 200) << " (see --help)\n";
        return 2;
    }
    if (!shard.empty()) WholePair(shard, "/", pOut.ShardIndex, pOut.ShardCount);
    const bool sweep = pOut.BalanceSeeds > 0 || !pOut.BalanceMergeFiles.empty();
    if ((pOut.ShardCount > 0 && pOut.BalanceSeeds == 0) || (!pOut.BalanceReportFile.empty() && !sweep) ||
        (pOut.BalanceSeeds > 0 && !pOut.BalanceMergeFiles.empty())) {
        std::cerr << "gridlegion: --shard needs --balance, --balance-report needs --balance or --balance-merge, "
                     "and --balance-merge stands alone (see --help)\n";
        return 2;
    }
    const bool tune = !pOut.TuneFile.empty();
    if (tune != !pOut.TuneOut.empty() || (!pOut.TuneShards.empty() && !tune) || (tune && (sweep || pOut.ShardCount > 0))) {
        std::cerr << "gridlegion: --tune and --tune-out go together, --tune-shards needs them, and none goes with "
                     "--balance or --balance-merge (see --help)\n";
        return 2;
    }
    if (!window.empty()) pOut.WindowGiven = WholePair(window, "xX", pOut.WindowWidth, pOut.WindowHeight);
    if (version) {
        std::cout << "gridlegion " << GL_VERSION << " (build " << eng::PrintableText(pOut.Setup.BuildId, 200) << ")\n";
        return 0;
    }
    if (pOut.DataDir.empty()) {
        pOut.DataDir = DefaultDataDir();
        pOut.StateDir = DefaultStateDir();
    }
    if (pOut.DataDir.empty()) {
        std::cerr << "gridlegion: no folder for saved data: HOME is not set; choose one with --data-dir DIR "
                     "(or set XDG_DATA_HOME to an absolute path)\n";
        return 1;
    }
    if (pOut.AssetsDir.empty()) {
        std::string error;
        pOut.AssetsDir = DefaultAssetsDir(error);
        if (pOut.AssetsDir.empty()) {
            std::cerr << "gridlegion: " << error << "\n";
            return 1;
        }
    }
    return std::nullopt;
}
