#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct HttpRequest {
    bool Post = false;  // else GET
    std::string Url;
    std::vector<std::string> Headers;  // "Name: value"
    std::string Body;
    long TimeoutMs = 10000;
    long ConnectTimeoutMs = 5000;
    // Bytes of the answer kept; a longer answer stops the transfer and is reported as too large.
    size_t MaxResponseBytes = 16 * 1024;
    // Asked every few milliseconds while the transfer runs; true stops it (shutdown).
    std::function<bool()> ShouldAbort;
    // Called as often, so waiting on a slow peer can still do local work.
    std::function<void()> WhileWaiting;
};

struct HttpResponse {
    enum class Failure { None, Connect, Timeout, Tls, TooLarge, Aborted, Other };
    Failure Error = Failure::None;
    long Status = 0;  // 0 when no status line arrived
    std::string Body;
    std::string ETag;
    std::optional<double> RetryAfterSeconds;
    // A short name of the transport failure for log lines (never the address).
    std::string ErrorText;
};

// One libcurl easy handle, used from one thread. Only http and https are spoken, redirects are
// not followed, certificates are checked, and nothing it logs or returns holds the address.
class HttpClient {
public:
    // Process-wide libcurl set-up; call once from the main thread before any client exists.
    static void GlobalInit();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResponse Send(const HttpRequest& pRequest);

    // Whether what is sent to pUrl is safe from onlookers: https, or plain http that never leaves
    // the machine (a loopback address). False for anything that cannot be parsed.
    static bool IsPrivateChannel(const std::string& pUrl);

    // "120" or an HTTP date; the seconds from pNowSeconds (never negative), or none.
    static std::optional<double> ParseRetryAfter(const std::string& pValue, long long pNowSeconds);

    // Whether pValue may go out in a request header: no control characters, so a value read back
    // from a peer or a damaged file cannot add lines of its own to the request.
    static bool IsHeaderSafe(const std::string& pValue);

    // A dotted IPv4 literal in 127.0.0.0/8 (a name such as "127.example.com" is not one).
    static bool IsLoopbackIpv4(const std::string& pHost);

private:
    // An HTTP date as seconds since 1970, as the platform reads one; none when it is not one.
    static std::optional<double> HttpDateSeconds(const std::string& pValue);

    void* mHandle = nullptr;  // CURL*
    void* mMulti = nullptr;   // CURLM*
};

}  // namespace platform
