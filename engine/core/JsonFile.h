#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// Reading JSON from outside (data assets, settings, live configuration) without letting any file
// stop the program: every failure of reading or parsing comes back as one line, numbers beyond a
// double are refused instead of thrown, and nesting is bounded before parsing so that a deep file
// cannot exhaust the stack of whoever walks or prints the result.
class JsonFile {
public:
    static constexpr int MAX_DEPTH = 64;
    static constexpr std::size_t MAX_BYTES = 16u << 20;

    // The document in pText, or nothing with pError ("not valid JSON at byte N: ...").
    static std::optional<nlohmann::json> Parse(std::string_view pText, std::string& pError);
    // Reads and parses pPath; nothing with pError ("cannot be read: ...", "is a folder", ...).
    // The file's path is not part of pError.
    static std::optional<nlohmann::json> Read(const std::string& pPath, std::string& pError);
    // True when pPath names something (used to tell "no file" from "a bad file"); never throws.
    static bool Exists(const std::string& pPath);

    // A value quoted in a message: a short printable prefix of its text, never a full dump.
    static std::string Preview(const nlohmann::json& pValue);
};

}  // namespace eng
