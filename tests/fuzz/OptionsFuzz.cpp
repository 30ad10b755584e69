// The command line from any bytes (arguments split at zero bytes): the program runs on sane
// options, or stops with a status and at most one printable line.
#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

#include "AppOptions.h"
#include "FuzzCheck.h"

// The build's identifier is made by the build of the game; any text serves here.
const char* BuildIdentifier() { return "fuzz"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t pSize) {
    std::vector<std::string> words{"gridlegion"};
    std::string word;
    for (std::size_t i = 0; i < pSize && words.size() < 64; ++i) {
        if (pData[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(pData[i]);
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    std::ostringstream out, err;
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    AppOptions options;
    const std::optional<int> stop = ParseAppOptions(static_cast<int>(words.size()), argv.data(), options);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);

    std::string errors = err.str();
    if (!errors.empty()) {
        if (errors.back() != '\n') fuzz::Broken("an error ends its line", errors);
        errors.pop_back();
        fuzz::CheckLine(errors);
    }
    if (stop) {
        // 1: the environment gives no data folder (no HOME) or no installed assets.
        if (*stop != 0 && *stop != 1 && *stop != 2) fuzz::Broken("a stop is 0 (help, version), 1 or 2 (usage)", errors);
        if (*stop != 0 && errors.empty()) fuzz::Broken("a refused command line says why", "");
        return 0;
    }
    if (!errors.empty()) fuzz::Broken("an accepted command line prints nothing", errors);
    if (!(options.Setup.AdFill == -1.0 || (options.Setup.AdFill >= 0.0 && options.Setup.AdFill <= 1.0)))
        fuzz::Broken("an ad fill is a share", "");
    if (!std::isfinite(options.Setup.MaxSimSeconds) || options.Setup.MaxSimSeconds < 0.0)
        fuzz::Broken("a time limit is finite and not negative", "");
    if (options.WindowWidth < 200 || options.WindowHeight < 200 || options.WindowWidth > 16384 ||
        options.WindowHeight > 16384)
        fuzz::Broken("a window has a size a display can take", "");
    if (options.ShardCount != 0 && (options.ShardIndex < 1 || options.ShardIndex > options.ShardCount))
        fuzz::Broken("a shard is one of its count", "");
    if (options.Setup.Levels < 0 || options.BalanceSeeds < 0 || options.Jobs < 0 || options.Frames < 0)
        fuzz::Broken("counts are not negative", "");
    return 0;
}
