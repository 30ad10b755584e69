// Replay files from any bytes: a replay either plays within a day of game time, on a clock that
// exists and with a player the game has, or it is refused with one line naming the line.
#include "Bot.h"
#include "FuzzCheck.h"
#include "Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t pSize) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    Replay replay;
    std::string error;
    if (Replay::Parse(std::string(fuzz::Bytes(pData, pSize)), replay, error)) {
        double seconds = 0.0;
        for (const Replay::Run& run : replay.Runs) seconds += static_cast<double>(run.Count) * run.Delta;
        if (seconds > 24 * 3600.0 || replay.FrameCount() > 24 * 3600 * 240LL)
            fuzz::Broken("an accepted replay plays within a day", "");
        if (!replay.Setup.Now.empty() && !RunSetup::IsClockText(replay.Setup.Now))
            fuzz::Broken("an accepted replay starts on a clock that exists", replay.Setup.Now);
        bool known = replay.Setup.Bot.empty();
        for (const char* name : Bot::NAMES) known = known || replay.Setup.Bot == name;
        if (!known) fuzz::Broken("an accepted replay's bot is one the game has", replay.Setup.Bot);
    } else {
        if (error.rfind("line ", 0) != 0) fuzz::Broken("a refused replay names the line", error);
        fuzz::CheckLine(error);
    }
    fuzz::CheckLoggedLines();
    return 0;
}
