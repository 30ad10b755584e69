#include "engine/core/JsonFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/core/InputFile.h"
#include "engine/core/PrintableText.h"

namespace eng {
namespace {

// The deepest nesting of arrays and objects in pText and where it first passes pLimit (strings
// skipped); a scan instead of the parser, whose errors would come too late for a deep file.
std::size_t FirstTooDeep(std::string_view pText, int pLimit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < pText.size(); ++i) {
        const char c = pText[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > pLimit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<nlohmann::json> JsonFile::Parse(std::string_view pText, std::string& pError) {
    if (const std::size_t at = FirstTooDeep(pText, MAX_DEPTH); at != std::string_view::npos) {
        pError = "nested deeper than " + std::to_string(MAX_DEPTH) + " levels at byte " + std::to_string(at + 1);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(pText.begin(), pText.end());
    } catch (const nlohmann::json::parse_error& e) {
        pError = "not valid JSON at byte " + std::to_string(e.byte) + ": " + PrintableText(e.what(), 160);
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double's range, for one.
        pError = "not usable JSON: " + PrintableText(e.what(), 160);
    } catch (const std::exception& e) {
        pError = std::string("cannot be parsed: ") + PrintableText(e.what(), 160);
    }
    return std::nullopt;
}

std::optional<nlohmann::json> JsonFile::Read(const std::string& pPath, std::string& pError) {
    std::optional<std::string> text = InputFile::Read(pPath, pError, MAX_BYTES);
    if (!text) return std::nullopt;
    return Parse(*text, pError);
}

bool JsonFile::Exists(const std::string& pPath) {
    struct stat st {};
    return ::lstat(pPath.c_str(), &st) == 0;
}

std::string JsonFile::Preview(const nlohmann::json& pValue) {
    switch (pValue.type()) {
        case nlohmann::json::value_t::string: {
            // Appended, not "\"" + text: GCC 12 at -O3 reports a false overlapping copy for that.
            std::string quoted(1, '"');
            quoted += PrintableText(pValue.get_ref<const std::string&>());
            return quoted += '"';
        }
        case nlohmann::json::value_t::array: return "a list of " + std::to_string(pValue.size());
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::binary: return "binary data";
        case nlohmann::json::value_t::discarded: return "nothing";
        default: return PrintableText(pValue.dump(), 48);
    }
}

}  // namespace eng
