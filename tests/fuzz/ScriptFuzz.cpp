// Script files from any bytes: a run either gets lines it can play to the end or one error line.
#include <cmath>

#include "FuzzCheck.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t pSize) {
    Script script;
    std::string error;
    if (Script::Parse(std::string(fuzz::Bytes(pData, pSize)), script, error)) {
        for (const Script::Line& line : script.Lines)
            if (!std::isfinite(line.Seconds) || line.Seconds < 0.0 || line.Seconds > 3600.0)
                fuzz::Broken("every wait of an accepted script ends", "");
    } else {
        if (error.rfind("line ", 0) != 0) fuzz::Broken("a refused script names the line", error);
        fuzz::CheckLine(error);
    }
    return 0;
}
