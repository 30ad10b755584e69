#include "engine/core/GenerationRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>

namespace eng {

namespace {

constexpr const char* FORMAT = "prefs-generation 1 %08" PRIx32 " %010" PRIu32 "\n";
constexpr size_t SIZE = 39;  // every record has this length: "prefs-generation 1 " + 8 + 1 + 10 + 1

std::string Text(const SaveStamp& pStamp) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, FORMAT, pStamp.Identity, pStamp.Generation);
    return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

GenerationRecord::~GenerationRecord() { Close(); }

std::optional<SaveStamp> GenerationRecord::Read(const std::string& pPath) {
    // Not followed through a link or blocked on a pipe: a record is a plain file of ours.
    const int fd = ::open(pPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[SIZE + 1] = {};
    const ssize_t got = ::pread(fd, text, SIZE + 1, 0);
    ::close(fd);
    if (got != static_cast<ssize_t>(SIZE)) return std::nullopt;
    SaveStamp stamp;
    if (std::sscanf(text, "prefs-generation 1 %8" SCNx32 " %10" SCNu32, &stamp.Identity, &stamp.Generation) != 2 ||
        Text(stamp) != std::string(text, SIZE) || stamp.Identity == 0)
        return std::nullopt;
    return stamp;
}

bool GenerationRecord::Open(const std::string& pPath) {
    Close();
    mFd = ::open(pPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    return mFd >= 0;
}

bool GenerationRecord::Write(const SaveStamp& pStamp) {
    if (mFd < 0) return false;
    const std::string text = Text(pStamp);
    if (::pwrite(mFd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return false;
    // A longer file of someone else's is cut to the record.
    return ::ftruncate(mFd, static_cast<off_t>(text.size())) == 0;
}

void GenerationRecord::Close() {
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
}

}  // namespace eng
