#include "engine/core/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

std::string Why(int pErrno) { return std::string("cannot be read (") + std::strerror(pErrno) + ")"; }

}  // namespace

std::optional<std::string> InputFile::Read(const std::string& pPath, std::string& pError, std::size_t pMaxBytes) {
    // Opened without blocking, then checked on the open file itself: a pipe's open would wait
    // for a writer, and a check by name could be answered by another file than the one read.
    const int fd = ::open(pPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        pError = Why(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) != 0) {
        pError = Why(errno);
    } else if (S_ISDIR(st.st_mode)) {
        pError = "is a folder, not a file";
    } else if (!S_ISREG(st.st_mode)) {
        pError = "is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > pMaxBytes) {
        pError = "is larger than " + std::to_string(pMaxBytes >> 20) + " MB";
    } else {
        text.reserve(static_cast<std::size_t>(st.st_size));
        char buf[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                pError = Why(errno);
                break;
            }
            if (n == 0) break;
            // A file that grew past the limit since fstat is refused the same way.
            if (text.size() + static_cast<std::size_t>(n) > pMaxBytes) {
                pError = "is larger than " + std::to_string(pMaxBytes >> 20) + " MB";
                break;
            }
            text.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!pError.empty()) return std::nullopt;
    return text;
}

}  // namespace eng
