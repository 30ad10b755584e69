#include "AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/core/DateTime.h"

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/gridlegion";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/gridlegion";
    return "gridlegion-data";
}

std::string DefaultAssetsDir() {
    if (std::filesystem::exists(std::string(GL_INSTALLED_ASSETS) + "/GameConfig.json")) return GL_INSTALLED_ASSETS;
    return GL_SOURCE_ASSETS;
}

}  // namespace

std::optional<int> ParseAppOptions(int pArgc, char** pArgv, AppOptions& pOut) {
    CLI::App app{"Grid Legion: a merge board that becomes an army."};
    app.set_version_flag("--version", std::string("gridlegion ") + GL_VERSION);
    bool version = false;
    app.add_flag("--headless", pOut.Headless, "Run without a window, frames of 1/60 s as fast as possible");
    app.add_option("--data-dir", pOut.DataDir, "Where saved data lives");
    app.add_option("--assets", pOut.AssetsDir, "Where the data assets are read from");
    app.add_option("--seed", pOut.Seed, "Seed of the game's random generator");
    app.add_option("--log", pOut.LogFile, "Write every engine log line to this file");
    app.add_option("--build-id", pOut.BuildId, "The build identifier");
    app.add_option("--now", pOut.Now, "Local date and time at start, YYYY-MM-DDTHH:MM:SS")
        ->check([](const std::string& v) {
            return eng::DateTime::Parse(v) && v.find('T') == 10 ? std::string() : std::string("expected YYYY-MM-DDTHH:MM:SS");
        });
    app.add_option("--max-sim-seconds", pOut.MaxSimSeconds, "Give up after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    app.remove_option(app.get_option("--version"));
    app.add_flag("--version", version, "Print the version and the build identifier");
    try {
        app.parse(pArgc, pArgv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "gridlegion: " << e.what() << " (see --help)\n";
        return 2;
    }
    pOut.SeedGiven = app.count("--seed") > 0;
    if (version) {
        std::cout << "gridlegion " << GL_VERSION << " (build " << pOut.BuildId << ")\n";
        return 0;
    }
    if (pOut.DataDir.empty()) pOut.DataDir = DefaultDataDir();
    if (pOut.AssetsDir.empty()) pOut.AssetsDir = DefaultAssetsDir();
    return std::nullopt;
}
