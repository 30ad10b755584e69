#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

bool OutputFile::Prepare(const std::string& pPath, std::string& pError) {
    // Opened without blocking, then checked on the open file itself: a FIFO's open would wait for
    // a reader (without one it fails at once with ENXIO), and a check by name could be answered
    // by another file than the one opened.
    const int fd = ::open(pPath.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == ENXIO)
            pError = "is not a regular file";
        else if (errno == EISDIR)
            pError = "is a folder, not a file";
        else
            pError = std::string("cannot be written (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    const int statErrno = errno;
    ::close(fd);
    if (!statted) {
        pError = std::string("cannot be written (") + std::strerror(statErrno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        pError = "is not a regular file";
        return false;
    }
    return true;
}

}  // namespace eng
