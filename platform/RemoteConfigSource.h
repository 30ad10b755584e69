#pragma once
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Stand-in for the remote-configuration service: live values come from DATA_DIR/remote_config.json,
// an object of string keys and string values, read on first use. No file: no live values.
class RemoteConfigSource {
public:
    static constexpr const char* FILE_NAME = "remote_config.json";

    // The live value for pKey, or "" when there is none.
    static std::string Get(const std::string& pKey);
    // Reads pDirectory/remote_config.json now; a file that cannot be read or fails Validate is
    // ignored with one warning line, and no live values are used.
    static void LoadFromDirectory(const std::string& pDirectory);
    // The checks a set of live values must pass, wherever it came from (the file, a download): an
    // object of string values. True with pOut filled, or false with pError (one line, no file
    // name) and pOut untouched. Never throws, whatever the bytes; touches no state, so the
    // network worker checks a fetched answer with it.
    static bool Validate(std::string_view pText, std::map<std::string, std::string>& pOut, std::string& pError);
    static bool Validate(const nlohmann::json& pDoc, std::map<std::string, std::string>& pOut, std::string& pError);
    // Forgets every value; the next Get reads the data folder again.
    static void Reset();
    static const std::map<std::string, std::string>& Values();
};

}  // namespace platform
