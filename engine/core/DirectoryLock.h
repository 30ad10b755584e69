#pragma once
#include <string>

namespace eng {

// An exclusive advisory lock on a file in a folder, held until Release or destruction. Two
// programs (or two copies of one) that take it before touching the folder never write there at
// the same time; the kernel drops it when the holder dies, so a killed run leaves no stale lock.
class DirectoryLock {
public:
    enum class Result { Acquired, HeldByOther, Failed };

    DirectoryLock() = default;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    // Takes the lock on pFile without waiting. On Failed, Error() says why (no access, no such
    // folder, ...).
    Result Acquire(const std::string& pFile);
    void Release();
    bool Held() const { return mFd >= 0; }
    const std::string& Error() const { return mError; }

private:
    int mFd = -1;
    std::string mError;
};

}  // namespace eng
