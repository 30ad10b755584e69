#pragma once
#include <map>
#include <string>

namespace platform {

// Stand-in for the remote-configuration service: live values come from DATA_DIR/remote_config.json,
// an object of string keys and string values, read on first use. No file: no live values.
class RemoteConfigSource {
public:
    // The live value for pKey, or "" when there is none.
    static std::string Get(const std::string& pKey);
    // Reads pDirectory/remote_config.json now; a malformed file is ignored with a warning.
    static void LoadFromDirectory(const std::string& pDirectory);
    // Forgets every value; the next Get reads the data folder again.
    static void Reset();
    static const std::map<std::string, std::string>& Values();
};

}  // namespace platform
