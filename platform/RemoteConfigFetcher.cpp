#include "platform/RemoteConfigFetcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <map>

#include "engine/core/InputFile.h"
#include "engine/core/OutputFile.h"
#include "platform/RemoteConfigSource.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Far longer than any ETag a source sends.
constexpr std::size_t MAX_ETAG_BYTES = 4096;

// Written in full and synced before it takes the final name, so a reader or a crash sees the old
// file or the new one, never half of one.
bool WriteAtomically(const fs::path& pPath, const std::string& pText) {
    fs::path temporary = pPath;
    temporary += ".tmp";
    // Not a FIFO or a device: its open would wait for a reader for ever.
    std::string why;
    if (!eng::OutputFile::Prepare(temporary.string(), why)) return false;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < pText.size()) {
        const ssize_t n = ::write(fd, pText.data() + written, pText.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == pText.size() && ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (ok) fs::rename(temporary, pPath, ec);
    if (!ok || ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

RemoteConfigFetcher::RemoteConfigFetcher(const NetworkOptions& pOptions, HttpClient& pHttp, LogSink pLog)
    : mOptions(pOptions), mHttp(pHttp), mLog(std::move(pLog)) {
    if (!Enabled()) return;
    const fs::path dir(mOptions.DataDirectory);
    std::error_code ec;
    // An ETag without its cached answer would have the source answer 304 for a file we lack.
    if (!fs::exists(dir / CACHE_FILE, ec)) return;
    // Read as a file from outside is: a FIFO there would hold up the start for ever.
    std::string why;
    const std::optional<std::string> etag = eng::InputFile::Read((dir / ETAG_FILE).string(), why, MAX_ETAG_BYTES);
    if (etag) mETag = etag->substr(0, etag->find('\n'));
    // It goes back out in a header: a damaged file must not add lines to the request.
    if (!HttpClient::IsHeaderSafe(mETag)) mETag.clear();
}

void RemoteConfigFetcher::Fail(const std::string& pWhy) {
    if (mFailing) return;
    mFailing = true;
    mLog(eng::LogLevel::Warning, "[RemoteConfig] " + pWhy + "; the cached configuration stays");
}

void RemoteConfigFetcher::Ignore(const std::string& pProblem) {
    // The source answers the same broken text at every refresh until someone mends it: one warning.
    if (pProblem == mIgnored) return;
    mIgnored = pProblem;
    mLog(eng::LogLevel::Warning,
         "[RemoteConfig] the fetched configuration is ignored: " + pProblem + "; the cached configuration stays");
}

bool RemoteConfigFetcher::Fetch(const HttpRequest& pHooks) {
    HttpRequest request = pHooks;
    request.Post = false;
    request.Url = mOptions.RemoteConfigUrl;
    request.Headers = {"Accept: application/json"};
    if (!mETag.empty()) request.Headers.push_back("If-None-Match: " + mETag);
    request.TimeoutMs = static_cast<long>(mOptions.RequestTimeoutSeconds * 1000.0);
    request.ConnectTimeoutMs = static_cast<long>(mOptions.ConnectTimeoutSeconds * 1000.0);
    request.MaxResponseBytes = mOptions.MaxConfigBytes;
    const HttpResponse response = mHttp.Send(request);

    if (response.Error == HttpResponse::Failure::Aborted) return false;
    if (response.Error == HttpResponse::Failure::TooLarge) {
        mFailing = false;
        Ignore("it is over " + std::to_string(mOptions.MaxConfigBytes) + " bytes");
        return false;
    }
    if (response.Error != HttpResponse::Failure::None) {
        Fail("the configuration source cannot be reached (" + response.ErrorText + ")");
        return false;
    }
    if (response.Status == 304) {
        mFailing = false;
        mIgnored.clear();
        return false;
    }
    if (response.Status != 200) {
        Fail("the configuration source answered HTTP " + std::to_string(response.Status));
        return false;
    }
    mFailing = false;
    std::map<std::string, std::string> values;
    std::string problem;
    if (!RemoteConfigSource::Validate(std::string_view(response.Body), values, problem)) {
        Ignore(problem);
        return false;
    }
    mIgnored.clear();
    if (!WriteCache(response.Body, response.ETag)) return false;
    mETag = response.ETag;
    return true;
}

bool RemoteConfigFetcher::WriteCache(const std::string& pText, const std::string& pETag) {
    const fs::path dir(mOptions.DataDirectory);
    std::error_code ec;
    // The old ETag goes first: a crash between the two files must not pair it with the new answer.
    fs::remove(dir / ETAG_FILE, ec);
    if (!WriteAtomically(dir / CACHE_FILE, pText)) {
        mLog(eng::LogLevel::Warning, "[RemoteConfig] cannot write " + (dir / CACHE_FILE).string() +
                                         "; the fetched configuration is not kept");
        return false;
    }
    if (!pETag.empty()) WriteAtomically(dir / ETAG_FILE, pETag + "\n");
    return true;
}

}  // namespace platform
