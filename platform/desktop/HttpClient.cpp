/*
 * Desktop half of the HTTP client, built on libcurl. Send sets up one easy handle per request and
 * steps it through a multi handle on the calling thread, while OnBody and OnHeader fill the
 * response through a Transfer on Send's stack. The outcome is then settled in order: an
 * overflowing body first, then an abort or whatever Classify makes of curl's result code. Both
 * handles live as long as the client and are reused by the next Send, so one client runs one
 * request at a time.
 */
#include "platform/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <mutex>

#include <curl/curl.h>

namespace platform {

namespace {

// Longest sleep between two looks at ShouldAbort, so it bounds how late a shutdown is noticed
// while curl is idle.
constexpr int POLL_MS = 20;

// What curl's callbacks get as their user pointer. It only borrows the request and the response,
// so it must not outlive the Send call that made it.
struct Transfer {
    const HttpRequest* Request = nullptr;
    HttpResponse* Response = nullptr;
    bool Overflow = false;
};

std::string Trim(std::string pText) {
    while (!pText.empty() && std::isspace(static_cast<unsigned char>(pText.back()))) pText.pop_back();
    size_t start = 0;
    while (start < pText.size() && std::isspace(static_cast<unsigned char>(pText[start]))) ++start;
    return pText.substr(start);
}

// pName must be lower case, as only the line's side is folded. The size test comes first so that
// pLine[n] exists: "ETag: x" matches "etag" because index 4 holds the colon.
bool HeaderIs(const std::string& pLine, const char* pName) {
    const size_t n = std::char_traits<char>::length(pName);
    if (pLine.size() <= n || pLine[n] != ':') return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(pLine[i])) != pName[i]) return false;
    return true;
}

size_t OnBody(char* pData, size_t pSize, size_t pCount, void* pUser) {
    auto* t = static_cast<Transfer*>(pUser);
    const size_t n = pSize * pCount;
    // A body of exactly the limit passes. A chunk that would cross it is dropped whole: with 16000
    // bytes kept and a limit of 16384, a chunk of 500 adds nothing.
    if (t->Response->Body.size() + n > t->Request->MaxResponseBytes) {
        // Curl reports the short return as a write error, which Classify would call Other; the
        // flag lets Send report TooLarge instead.
        t->Overflow = true;
        return 0;  // stops the transfer
    }
    t->Response->Body.append(pData, n);
    return n;
}

size_t OnHeader(char* pData, size_t pSize, size_t pCount, void* pUser) {
    auto* t = static_cast<Transfer*>(pUser);
    const size_t n = pSize * pCount;
    const std::string line(pData, n);
    // A new status line (after a 100 Continue, say) starts a new set of headers.
    if (line.rfind("HTTP/", 0) == 0) {
        t->Response->ETag.clear();
        t->Response->RetryAfterSeconds.reset();
    } else if (HeaderIs(line, "etag")) {
        // Sent back in a header of our own: a value with control characters is not kept.
        std::string tag = Trim(line.substr(5));
        // An empty ETag makes the configuration fetcher send no If-None-Match, so the next fetch
        // asks for the full answer.
        t->Response->ETag = HttpClient::IsHeaderSafe(tag) ? std::move(tag) : std::string();
    } else if (HeaderIs(line, "retry-after")) {
        t->Response->RetryAfterSeconds =
            HttpClient::ParseRetryAfter(Trim(line.substr(12)), static_cast<long long>(std::time(nullptr)));
    }
    return n;
}

// Aborted comes from Send itself, which picks that code when ShouldAbort says so. Codes not
// listed, such as the one for a failed multi step, end as Other.
HttpResponse::Failure Classify(CURLcode pCode) {
    switch (pCode) {
        case CURLE_OK:
            return HttpResponse::Failure::None;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpResponse::Failure::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpResponse::Failure::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED:
            return HttpResponse::Failure::Tls;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpResponse::Failure::Aborted;
        default:
            return HttpResponse::Failure::Other;
    }
}

}  // namespace

void HttpClient::GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpClient::HttpClient() {
    GlobalInit();
    mHandle = curl_easy_init();
    mMulti = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The easy handle goes before the multi handle; Send has already detached it on each path that
    // attached it.
    if (mHandle) curl_easy_cleanup(static_cast<CURL*>(mHandle));
    if (mMulti) curl_multi_cleanup(static_cast<CURLM*>(mMulti));
}

bool HttpClient::IsPrivateChannel(const std::string& pUrl) {
    CURLU* url = curl_url();
    if (!url) return false;
    bool privateChannel = false;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(url, CURLUPART_URL, pUrl.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        const std::string s(scheme);
        std::string h(host);
        for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s == "https")
            privateChannel = true;
        else if (s == "http")
            privateChannel = h == "localhost" || h == "[::1]" || HttpClient::IsLoopbackIpv4(h);
    }
    // Both pointers start as null and curl_free accepts null, so a parse that stopped halfway is
    // released the same way.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(url);
    return privateChannel;
}

std::optional<double> HttpClient::HttpDateSeconds(const std::string& pValue) {
    const time_t when = curl_getdate(pValue.c_str(), nullptr);
    if (when == -1) return std::nullopt;
    return static_cast<double>(when);
}

HttpResponse HttpClient::Send(const HttpRequest& pRequest) {
    HttpResponse response;
    CURL* h = static_cast<CURL*>(mHandle);
    CURLM* multi = static_cast<CURLM*>(mMulti);
    if (!h || !multi) {
        response.Error = HttpResponse::Failure::Other;
        response.ErrorText = "no HTTP client";
        return response;
    }
    // Clears the options of the previous request, including its pointers to a body, a header list
    // and a Transfer that are gone by now.
    curl_easy_reset(h);
    Transfer transfer{&pRequest, &response, false};
    curl_slist* headers = nullptr;
    // No "Expect: 100-continue" round trip before a batch.
    headers = curl_slist_append(headers, "Expect:");
    for (const std::string& line : pRequest.Headers) headers = curl_slist_append(headers, line.c_str());

    curl_easy_setopt(h, CURLOPT_URL, pRequest.Url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 3xx therefore comes back as an ordinary status for the caller to judge.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // a worker thread: no alarm signals for timeouts
    // An abandoned transfer does not wait for a name lookup that hangs (it would hold the exit).
    curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Limits the whole transfer, connecting included; the connect limit below only ends a dead
    // connection attempt sooner.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, pRequest.TimeoutMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, pRequest.ConnectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    if (pRequest.Post) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // Curl keeps this pointer without copying, which works because pRequest outlives the
        // transfer. The explicit size lets a body contain zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, pRequest.Body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(pRequest.Body.size()));
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    // Driven by hand rather than by curl_easy_perform, so a shutdown stops a transfer within one
    // short poll and waiting on a slow peer still lets the caller do its local work.
    CURLcode code = CURLE_OK;
    bool aborted = false;
    curl_multi_add_handle(multi, h);
    for (int running = 1;;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int queued = 0;
            // The result is copied out here because curl's message does not survive removing the
            // handle.
            while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == h) code = msg->data.result;
            break;
        }
        // Local work runs before the abort check, so it gets a turn even on the pass that stops. A
        // transfer finished by the first step calls neither hook.
        if (pRequest.WhileWaiting) pRequest.WhileWaiting();
        if (pRequest.ShouldAbort && pRequest.ShouldAbort()) {
            aborted = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, POLL_MS, nullptr);
    }
    // Needed on every way out of the loop: the next Send adds the same handle again, and the
    // header list may be freed only once curl has let go of it.
    curl_multi_remove_handle(multi, h);
    if (aborted) code = CURLE_ABORTED_BY_CALLBACK;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.Status = status;
    curl_slist_free_all(headers);
    if (transfer.Overflow) {
        // The status line came before the body: the answer stands, only its body is cut.
        response.Error = HttpResponse::Failure::TooLarge;
        response.ErrorText = "answer too large";
        return response;
    }
    response.Error = Classify(code);
    if (response.Error != HttpResponse::Failure::None) {
        // The generic text for the code, which unlike curl's detailed error buffer does not name
        // the host.
        response.ErrorText = curl_easy_strerror(code);
        response.Status = 0;  // a status line without the rest of its answer is no answer
    }
    return response;
}

}  // namespace platform
