/*
 * Holds an exclusive flock through one open descriptor, so the lock lasts as long as mFd stays
 * open, and a new Acquire first gives up whatever was held.
 */
#include "engine/core/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

DirectoryLock::~DirectoryLock() { Release(); }

DirectoryLock::Result DirectoryLock::Acquire(const std::string& pFile) {
    Release();
    mError.clear();
    const int fd = ::open(pFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        mError = std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno and blur the difference between a held
        // lock and a real failure.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::HeldByOther;
        mError = std::strerror(err);
        return Result::Failed;
    }
    mFd = fd;
    return Result::Acquired;
}

void DirectoryLock::Release() {
    if (mFd < 0) return;
    ::close(mFd);  // closing drops the lock
    mFd = -1;
}

}  // namespace eng
