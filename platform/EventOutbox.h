#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace platform {

// The records waiting for the collector, oldest first, in DATA_DIR/outbox.sqlite3 (a file and a
// table of their own: outbox(id INTEGER PRIMARY KEY AUTOINCREMENT, record TEXT NOT NULL)). A record
// leaves only when the collector has taken its batch, so what a crash interrupts is sent on the
// next launch. Used from one thread.
class EventOutbox {
public:
    static constexpr const char* FILE_NAME = "outbox.sqlite3";

    struct Batch {
        std::int64_t LastId = 0;
        std::vector<std::string> Records;
        // {"events":[record,...]}
        std::string Body;
    };

    EventOutbox() = default;
    ~EventOutbox();
    EventOutbox(const EventOutbox&) = delete;
    EventOutbox& operator=(const EventOutbox&) = delete;

    // Opens or creates the file in pDirectory; a damaged one is moved aside with its log
    // (pMovedAside set) and a fresh one starts. False with pError when no outbox can be kept
    // there; one that another program keeps locked is left exactly as it is (WasBusy()).
    bool Open(const std::string& pDirectory, std::string& pError, bool& pMovedAside);
    void Close();
    bool IsOpen() const { return mDb != nullptr; }

    bool Append(const std::vector<std::string>& pRecords);
    // The last Open or Append failed because another program holds the file's lock.
    bool WasBusy() const { return mBusy; }
    // Drops the oldest records beyond pMax; how many went.
    std::int64_t TrimTo(std::int64_t pMax);
    // The oldest records that fit pMaxEvents and pMaxBytes of body (at least one when any waits).
    Batch Peek(size_t pMaxEvents, size_t pMaxBytes);
    // Forgets every record up to pLastId: their batch was taken or refused for good.
    bool RemoveThrough(std::int64_t pLastId);
    std::int64_t Count();

private:
    bool Exec(const char* pSql);
    sqlite3* mDb = nullptr;
    bool mBusy = false;
};

}  // namespace platform
