#pragma once
#include <filesystem>

// Where scratch folders go. TMPDIR naming no folder is an answer (use /tmp), not an exception out
// of a replay's start or a sweep.
inline std::filesystem::path TempFolder() {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : tmp;
}
