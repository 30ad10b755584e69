#include "platform/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>

// The rules both platforms' clients share; how a request travels and how a date is read are
// each platform's own (desktop/, web/).
namespace platform {

bool HttpClient::IsLoopbackIpv4(const std::string& pHost) {
    in_addr address{};
    return ::inet_pton(AF_INET, pHost.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

std::optional<double> HttpClient::ParseRetryAfter(const std::string& pValue, long long pNowSeconds) {
    if (pValue.empty()) return std::nullopt;
    long long seconds = 0;
    const auto [end, ec] = std::from_chars(pValue.data(), pValue.data() + pValue.size(), seconds);
    if (ec == std::errc() && end == pValue.data() + pValue.size()) {
        if (seconds < 0) return std::nullopt;
        return static_cast<double>(seconds);
    }
    const std::optional<double> when = HttpDateSeconds(pValue);
    if (!when) return std::nullopt;
    return std::max(0.0, *when - static_cast<double>(pNowSeconds));
}

bool HttpClient::IsHeaderSafe(const std::string& pValue) {
    return std::all_of(pValue.begin(), pValue.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; });
}

}  // namespace platform
