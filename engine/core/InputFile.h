#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace eng {

// Reading a whole file that comes from outside (an asset, a script, a replay) without letting it
// hang or exhaust the program: only a regular file is read (a pipe could block forever, a device
// like /dev/zero never ends), and only up to a size limit.
class InputFile {
public:
    static constexpr std::size_t MAX_BYTES = 16u << 20;

    // The file's bytes, or nothing with pError ("cannot be read (...)", "is a folder, not a
    // file", ...). The path is not part of pError.
    static std::optional<std::string> Read(const std::string& pPath, std::string& pError,
                                           std::size_t pMaxBytes = MAX_BYTES);
};

}  // namespace eng
