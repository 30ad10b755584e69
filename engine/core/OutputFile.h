#pragma once
#include <string>

namespace eng {

// Writing a file that is named from outside (the log, the event log, a report) without letting it
// hang the program: opening a FIFO for writing waits for a reader for ever, and a device takes
// whatever is written to it. Only a regular file is written, or one made where none was.
class OutputFile {
public:
    // True when pPath is a regular file that can be written, or was missing and has been made
    // (empty). Otherwise false with pError ("is not a regular file", "is a folder, not a file",
    // "cannot be written (...)"); the path is not part of pError.
    static bool Prepare(const std::string& pPath, std::string& pError);
};

}  // namespace eng
