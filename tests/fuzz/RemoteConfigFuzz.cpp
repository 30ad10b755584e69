// Live configuration from any bytes, as a download would hand them over.
#include <map>

#include "FuzzCheck.h"
#include "platform/RemoteConfigSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t pSize) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    // Set beforehand so that a refusal which has already written something shows: an added key
    // changes the size, an overwritten one changes the "1".
    std::map<std::string, std::string> values{{"kept", "1"}};
    std::string error;
    if (!platform::RemoteConfigSource::Validate(fuzz::Bytes(pData, pSize), values, error)) {
        if (error.empty()) fuzz::Broken("a refused set says why", "");
        if (values.size() != 1 || values.at("kept") != "1") fuzz::Broken("a refused set leaves the values", error);
        fuzz::CheckLine(error);
    }
    fuzz::CheckLoggedLines();
    return 0;
}
