// The browser's HTTP: the page's own fetch, waited for on the network worker's thread (a
// synchronous fetch, which browsers allow off the main thread). The browser speaks only http and
// https, checks certificates, keeps the rules of its origin (CORS) and follows redirects itself.
#include "platform/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

namespace {

std::string Lower(std::string pText) {
    for (char& c : pText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return pText;
}

std::string Trim(const std::string& pText) {
    size_t start = 0;
    size_t end = pText.size();
    while (start < end && std::isspace(static_cast<unsigned char>(pText[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(pText[end - 1]))) --end;
    return pText.substr(start, end - start);
}

struct UrlParts {
    std::string Scheme;
    std::string Host;
};

// scheme://[user@]host[:port][/...]; false for anything else.
bool SplitUrl(const std::string& pUrl, UrlParts& pOut) {
    const size_t colon = pUrl.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    pOut.Scheme = Lower(pUrl.substr(0, colon));
    const size_t start = colon + 3;
    const size_t end = pUrl.find_first_of("/?#", start);
    std::string authority = pUrl.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (authority.empty()) return false;
    if (authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        pOut.Host = Lower(authority.substr(0, close + 1));
    } else {
        pOut.Host = Lower(authority.substr(0, authority.find(':')));
    }
    return !pOut.Host.empty();
}

bool HeaderIs(const std::string& pLine, const char* pName) {
    const size_t n = std::strlen(pName);
    return pLine.size() > n && pLine[n] == ':' && Lower(pLine.substr(0, n)) == pName;
}

}  // namespace

// An HTTP date as the browser reads it; -1 when it is none.
EM_JS(double, gl_http_date_seconds, (const char* pText), {
    const ms = Date.parse(UTF8ToString(pText));
    return Number.isFinite(ms) ? Math.floor(ms / 1000) : -1;
});

void HttpClient::GlobalInit() {}

// The browser keeps no handle between requests.
HttpClient::HttpClient() { mHandle = mMulti = nullptr; }

HttpClient::~HttpClient() = default;

bool HttpClient::IsPrivateChannel(const std::string& pUrl) {
    UrlParts url;
    if (!SplitUrl(pUrl, url)) return false;
    if (url.Scheme == "https") return true;
    return url.Scheme == "http" && (url.Host == "localhost" || url.Host == "[::1]" || IsLoopbackIpv4(url.Host));
}

std::optional<double> HttpClient::HttpDateSeconds(const std::string& pValue) {
    const double when = gl_http_date_seconds(pValue.c_str());
    if (when < 0) return std::nullopt;
    return when;
}

HttpResponse HttpClient::Send(const HttpRequest& pRequest) {
    HttpResponse response;
    UrlParts url;
    if (!SplitUrl(pRequest.Url, url) || (url.Scheme != "http" && url.Scheme != "https")) {
        response.Error = HttpResponse::Failure::Other;
        response.ErrorText = "unsupported address";
        return response;
    }
    // A synchronous fetch cannot be interrupted: local work is done before it, and a shutdown
    // asked meanwhile is seen as soon as it returns.
    if (pRequest.WhileWaiting) pRequest.WhileWaiting();
    if (pRequest.ShouldAbort && pRequest.ShouldAbort()) {
        response.Error = HttpResponse::Failure::Aborted;
        response.ErrorText = "aborted";
        return response;
    }

    std::vector<std::string> names;
    std::vector<std::string> values;
    for (const std::string& line : pRequest.Headers) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        names.push_back(Trim(line.substr(0, colon)));
        values.push_back(Trim(line.substr(colon + 1)));
    }
    std::vector<const char*> headers;
    for (size_t i = 0; i < names.size(); ++i) {
        headers.push_back(names[i].c_str());
        headers.push_back(values[i].c_str());
    }
    headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, pRequest.Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, pRequest.TimeoutMs));
    attr.requestHeaders = headers.data();
    if (pRequest.Post) {
        attr.requestData = pRequest.Body.data();
        attr.requestDataSize = pRequest.Body.size();
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, pRequest.Url.c_str());
    if (!fetch) {
        response.Error = HttpResponse::Failure::Other;
        response.ErrorText = "no HTTP client";
        return response;
    }
    response.Status = fetch->status;
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string head(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, head.data(), head.size());
    head.resize(length);
    const size_t bytes = static_cast<size_t>(fetch->numBytes);
    if (fetch->data && bytes <= pRequest.MaxResponseBytes) response.Body.assign(fetch->data, bytes);
    emscripten_fetch_close(fetch);

    if (response.Status == 0) {
        // The browser tells a page no more than that the request did not get through (a refused
        // connection, a timeout, a peer that does not allow this origin).
        response.Error = pRequest.ShouldAbort && pRequest.ShouldAbort() ? HttpResponse::Failure::Aborted
                                                                         : HttpResponse::Failure::Connect;
        response.ErrorText = "no answer";
        return response;
    }
    for (size_t start = 0; start < head.size();) {
        size_t end = head.find('\n', start);
        if (end == std::string::npos) end = head.size();
        const std::string line = Trim(head.substr(start, end - start));
        start = end + 1;
        if (HeaderIs(line, "etag")) {
            std::string tag = Trim(line.substr(5));
            response.ETag = IsHeaderSafe(tag) ? std::move(tag) : std::string();
        } else if (HeaderIs(line, "retry-after")) {
            response.RetryAfterSeconds = ParseRetryAfter(Trim(line.substr(12)), static_cast<long long>(std::time(nullptr)));
        }
    }
    if (bytes > pRequest.MaxResponseBytes) {
        response.Error = HttpResponse::Failure::TooLarge;
        response.ErrorText = "answer too large";
    }
    return response;
}

}  // namespace platform
