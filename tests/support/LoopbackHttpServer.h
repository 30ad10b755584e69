#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// A small HTTP/1.1 server for the network tests: it listens on 127.0.0.1 only, answers each
// request through a handler the test sets (status, headers, body, or holding the connection
// open), keeps every request it saw, and stops by itself after a lifetime and a connection count.
class LoopbackHttpServer {
public:
    struct Request {
        std::string Method;
        std::string Path;
        std::map<std::string, std::string> Headers;  // names in lower case
        std::string Body;
    };
    struct Response {
        int Status = 200;
        std::vector<std::pair<std::string, std::string>> Headers;
        std::string Body;
        bool Hang = false;       // keep the connection open, unanswered, until Release or Stop
        bool CloseOnly = false;  // close the connection without a word
    };
    using Handler = std::function<Response(const Request&)>;

    static constexpr auto DEFAULT_LIFETIME = std::chrono::seconds(120);
    static constexpr int MAX_CONNECTIONS = 2000;

    // pPort 0 takes a free port; a given one is bound again (to bring a "down" collector up).
    // A longer soak asks for a longer pLifetime.
    explicit LoopbackHttpServer(Handler pHandler, int pPort = 0,
                                std::chrono::seconds pLifetime = DEFAULT_LIFETIME);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool Listening() const { return mListen >= 0; }
    int Port() const { return mPort; }
    std::string Url(const std::string& pPath = "/") const;
    void SetHandler(Handler pHandler);
    // Ends every held connection (unanswered).
    void Release();
    int Hanging() const { return mHanging; }
    std::vector<Request> Received() const;
    size_t Count() const;
    // Waits (at most pLimit) until pDone holds over the received requests.
    bool WaitFor(const std::function<bool(const std::vector<Request>&)>& pDone,
                 std::chrono::milliseconds pLimit = std::chrono::seconds(20)) const;
    void Stop();

    // A port nothing listens on right now (bound, then closed).
    static int FreePort();

private:
    void AcceptLoop();
    void Serve(int pFd);

    const std::chrono::seconds mLifetime;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mHanging{0};
    std::atomic<int> mReleaseGeneration{0};
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    Handler mHandler;
    std::vector<Request> mReceived;
    std::thread mAcceptThread;
    std::vector<std::thread> mConnections;
};

}  // namespace testsupport
