/*
 * Serves plain HTTP on the loopback address from inside the test process and records each request
 * it has read in full. The constructor binds the socket and starts the accept thread, which hands
 * every connection to a thread of its own. That thread reads one request, stores it and asks the
 * handler for a response under one lock, wakes the waiters, then answers, holds or drops the
 * connection. The socket loops poll a stop flag in short slices, so Stop can join all the threads.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

// Upper bound on one wait, so a loop looks at its stop flag or deadline again after about 20 ms
// even when nothing happens.
constexpr int POLL_MS = 20;

// A proxy named by the machine's environment must not carry the tests' requests off the loopback
// address (the game programs the tests start inherit this too). Set before main, while no thread
// can be reading the environment.
const bool NO_PROXY_FOR_LOOPBACK = [] {
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    return true;
}();

// Port 0 lets the system choose a free port; getsockname then reads back the real one for
// pBoundPort, which stays untouched on failure.
int Bind(int pPort, int& pBoundPort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(pPort));
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    pBoundPort = ntohs(addr.sin_port);
    return fd;
}

const char* Reason(int pStatus) {
    switch (pStatus) {
        case 200: return "OK";
        case 204: return "No Content";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

void SendAll(int pFd, const std::string& pText, const std::atomic<bool>& pStop) {
    size_t sent = 0;
    while (sent < pText.size() && !pStop) {
        pollfd p{pFd, POLLOUT, 0};
        if (::poll(&p, 1, POLL_MS) <= 0) continue;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the whole test process. A send may take only part of the text, hence
        // the running offset.
        const ssize_t n = ::send(pFd, pText.data() + sent, pText.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client went away (it may stop reading a long body on purpose)
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler pHandler, int pPort, std::chrono::seconds pLifetime)
    : mLifetime(pLifetime), mHandler(std::move(pHandler)) {
    // Bind fills mPort before the thread exists, so Url is valid once the constructor returns.
    // When binding fails, mListen stays negative and no thread starts.
    mListen = Bind(pPort, mPort);
    if (mListen >= 0) mAcceptThread = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

std::string LoopbackHttpServer::Url(const std::string& pPath) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + pPath;
}

// Binds only to learn a port number and closes the socket again; 0 means that binding failed.
int LoopbackHttpServer::FreePort() {
    int port = 0;
    const int fd = Bind(0, port);
    if (fd >= 0) ::close(fd);
    return port;
}

void LoopbackHttpServer::SetHandler(Handler pHandler) {
    std::lock_guard lock(mMutex);
    mHandler = std::move(pHandler);
}

// Each held connection compares this counter with the value it saw when its hold began, so one
// call frees those held now, while later ones wait for the next call.
void LoopbackHttpServer::Release() { ++mReleaseGeneration; }

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Received() const {
    std::lock_guard lock(mMutex);
    return mReceived;
}

size_t LoopbackHttpServer::Count() const {
    std::lock_guard lock(mMutex);
    return mReceived.size();
}

// pDone runs with mMutex held, so it should use the list it is given and not call Received or
// Count, which take the lock again. It is tested before the deadline, so a condition already met
// succeeds even with a zero limit.
bool LoopbackHttpServer::WaitFor(const std::function<bool(const std::vector<Request>&)>& pDone,
                                 std::chrono::milliseconds pLimit) const {
    const auto end = std::chrono::steady_clock::now() + pLimit;
    std::unique_lock lock(mMutex);
    // In slices: a predicate may also read state that changes without a notification.
    while (!pDone(mReceived)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        mChanged.wait_for(lock, std::chrono::milliseconds(POLL_MS));
    }
    return true;
}

void LoopbackHttpServer::Stop() {
    mStop = true;
    // The accept thread goes first: it is the one that adds to mConnections, so the list can be
    // walked without a lock only after it has ended.
    if (mAcceptThread.joinable()) mAcceptThread.join();
    for (std::thread& t : mConnections)
        if (t.joinable()) t.join();
    mConnections.clear();
    if (mListen >= 0) ::close(mListen);
    mListen = -1;
}

void LoopbackHttpServer::AcceptLoop() {
    const auto end = std::chrono::steady_clock::now() + mLifetime;
    int accepted = 0;
    // The count covers all connections ever accepted, not those open at once, since finished
    // threads stay in mConnections until Stop.
    while (!mStop && std::chrono::steady_clock::now() < end && accepted < MAX_CONNECTIONS) {
        pollfd p{mListen, POLLIN, 0};
        if (::poll(&p, 1, POLL_MS) <= 0) continue;
        const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++accepted;
        mConnections.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
    // The lifetime is over: no new connections; the listening socket closes with Stop.
    if (!mStop) ::shutdown(mListen, SHUT_RDWR);
}

void LoopbackHttpServer::Serve(int pFd) {
    std::string data;
    char buf[16384];
    auto readMore = [&]() -> bool {
        while (!mStop) {
            pollfd p{pFd, POLLIN, 0};
            if (::poll(&p, 1, POLL_MS) <= 0) continue;
            const ssize_t n = ::recv(pFd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
            return true;
        }
        return false;
    };
    size_t headEnd;
    // The whole buffer is searched after each read because the blank line that ends the head may
    // be split between two reads.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore()) return;
        // A TLS handshake to this plain server: answer in plain text, as a misconfigured peer would.
        if (static_cast<unsigned char>(data[0]) == 0x16) {
            SendAll(pFd, "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n", mStop);
            return;
        }
    }
    Request request;
    const std::string head = data.substr(0, headEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the method is "GET" and the path
    // the 6 characters "/a?x=1", query included.
    const size_t sp1 = first.find(' ');
    const size_t sp2 = first.find(' ', sp1 + 1);
    request.Method = first.substr(0, sp1);
    request.Path = first.substr(sp1 + 1, sp2 - sp1 - 1);
    while (lineEnd != std::string::npos && lineEnd < head.size()) {
        // lineEnd stands on the line break before the header, so +2 skips it. The last header has
        // no break after it: next is npos, the rest is taken and the loop ends.
        const size_t next = head.find("\r\n", lineEnd + 2);
        const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        lineEnd = next;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        // HTTP header names ignore case, so they are stored in lower case and must be looked up
        // that way, as "content-length" is below.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        size_t v = colon + 1;
        while (v < line.size() && line[v] == ' ') ++v;
        request.Headers[name] = line.substr(v);
    }
    size_t length = 0;
    if (auto it = request.Headers.find("content-length"); it != request.Headers.end()) length = std::stoul(it->second);
    // The first read may already hold part of the body. With headEnd at 40 and a length of 10,
    // reading goes on until data has 54 bytes.
    while (data.size() - headEnd - 4 < length)
        if (!readMore()) return;
    request.Body = data.substr(headEnd + 4, length);

    Response response;
    {
        std::lock_guard lock(mMutex);
        mReceived.push_back(request);
        // The handler runs under the lock, so calls to it never overlap and SetHandler cannot
        // replace it midway. Without a handler the default Response is used.
        response = mHandler ? mHandler(request) : Response{};
        // Counted before anyone is told of the request, so a waiter sees the hold at once.
        if (response.Hang) ++mHanging;
    }
    mChanged.notify_all();
    if (response.CloseOnly) return;
    if (response.Hang) {
        // A held request gets no answer: when released, stopped or out of time, Serve returns and
        // the connection is closed.
        const int generation = mReleaseGeneration;
        const auto end = std::chrono::steady_clock::now() + mLifetime;
        while (!mStop && mReleaseGeneration == generation && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
        --mHanging;
        return;
    }
    std::string text = "HTTP/1.1 " + std::to_string(response.Status) + " " + Reason(response.Status) + "\r\n";
    // Each connection carries one response, and the length comes from the body itself, so handlers
    // need not supply either header.
    text += "Content-Length: " + std::to_string(response.Body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [k, v] : response.Headers) text += k + ": " + v + "\r\n";
    text += "\r\n";
    text += response.Body;
    SendAll(pFd, text, mStop);
}

}  // namespace testsupport
