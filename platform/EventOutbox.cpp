/*
 * Keeps records in a SQLite table as a first-in, first-out queue that survives a restart. Append()
 * adds rows in one transaction, Peek() packs the oldest into a ready JSON body without removing
 * them, and RemoveThrough() deletes them by the last id Peek() gave. Open() must succeed first,
 * since the others work on its mDb. Ids rise with each insert, and reading, trimming and deleting
 * all rest on that order. mBusy records whether a failed Open() or Append() met a lock, which may
 * pass, or something else.
 */
#include "platform/EventOutbox.h"

#include <filesystem>

#include "engine/core/CommitHook.h"

#include <sqlite3.h>

namespace platform {

namespace {

// Records are pasted between these two as they are, so each must already be valid JSON: 1 and 2
// give {"events":[1,2]}.
constexpr const char* BATCH_HEAD = "{\"events\":[";
constexpr const char* BATCH_TAIL = "]}";

// Owns one prepared statement and finalizes it on scope exit; a copy would finalize it twice. Test
// it before use: a failed prepare leaves it null.
class Statement {
public:
    Statement(sqlite3* pDb, const char* pSql) {
        if (sqlite3_prepare_v2(pDb, pSql, -1, &mStmt, nullptr) != SQLITE_OK) mStmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(mStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* Get() const { return mStmt; }
    explicit operator bool() const { return mStmt != nullptr; }

private:
    sqlite3_stmt* mStmt = nullptr;
};

// SQLite's code for why the outbox at pPath could not be opened and set up, else SQLITE_OK.
int OpenAndPrepare(const std::string& pPath, sqlite3*& pDb) {
    // NOMUTEX leaves out the connection's own locking, so two threads must not use it at once. A
    // failed open can still hand back a handle, hence the close below.
    int rc = sqlite3_open_v2(pPath.c_str(), &pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(pDb, 1000);
        // WAL with normal syncing: a record that was committed survives the process being killed.
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS outbox(id INTEGER PRIMARY KEY AUTOINCREMENT, record TEXT NOT NULL);"
            "SELECT count(*) FROM outbox;";
        rc = sqlite3_exec(pDb, setup, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(pDb);
        pDb = nullptr;
    }
    // Extended codes keep the base code in the low byte: SQLITE_BUSY_RECOVERY, 261, becomes 5,
    // SQLITE_BUSY, so Open() can compare directly.
    return rc & 0xff;
}

bool IsBusy(int pCode) { return (pCode & 0xff) == SQLITE_BUSY || (pCode & 0xff) == SQLITE_LOCKED; }

}  // namespace

EventOutbox::~EventOutbox() { Close(); }

bool EventOutbox::Open(const std::string& pDirectory, std::string& pError, bool& pMovedAside) {
    Close();
    pMovedAside = false;
    mBusy = false;
    std::error_code ec;
    std::filesystem::create_directories(pDirectory, ec);
    const std::filesystem::path path = std::filesystem::path(pDirectory) / FILE_NAME;
    const int rc = OpenAndPrepare(path.string(), mDb);
    if (rc == SQLITE_OK) return true;
    // A lock is a lock: the file and its log belong to whoever holds them, and a commit waiting in
    // that log would be lost with it. Only a file SQLite calls damaged is moved, whole.
    if (IsBusy(rc) || (rc != SQLITE_CORRUPT && rc != SQLITE_NOTADB)) {
        mBusy = IsBusy(rc);
        pError = "cannot open " + path.string() + " (" + sqlite3_errstr(rc) + ")";
        return false;
    }
    // The database goes first and its failure stops the loop, so the side files are not moved
    // without it. The suffix follows ".damaged" so that SQLite still finds the log beside the
    // moved file.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path from = path, to = path;
        from += suffix;
        to += std::string(".damaged") + suffix;
        if (*suffix && !std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, to, ec);
        if (!*suffix) pMovedAside = !ec;
        if (!pMovedAside) break;
    }
    if (OpenAndPrepare(path.string(), mDb) == SQLITE_OK) return true;
    pError = "cannot open " + path.string();
    return false;
}

void EventOutbox::Close() {
    if (mDb) sqlite3_close(mDb);
    mDb = nullptr;
}

bool EventOutbox::Exec(const char* pSql) { return mDb && sqlite3_exec(mDb, pSql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool EventOutbox::Append(const std::vector<std::string>& pRecords) {
    mBusy = false;
    if (!mDb || pRecords.empty()) return mDb != nullptr;
    // Takes the write lock up front, so another writer shows here, before any insert.
    if (!Exec("BEGIN IMMEDIATE")) {
        mBusy = IsBusy(sqlite3_errcode(mDb));
        return false;
    }
    Statement insert(mDb, "INSERT INTO outbox(record) VALUES(?1)");
    bool ok = static_cast<bool>(insert);
    for (const std::string& r : pRecords) {
        if (!ok) break;
        // SQLITE_STATIC makes no copy, so r must stay unchanged until the step is done.
        sqlite3_bind_text(insert.Get(), 1, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
        ok = sqlite3_step(insert.Get()) == SQLITE_DONE;
        sqlite3_reset(insert.Get());
    }
    if (ok && Exec("COMMIT")) {
        eng::CommitHook::Committed();
        return true;
    }
    // Read before the ROLLBACK, which would overwrite the connection's error code.
    mBusy = IsBusy(sqlite3_errcode(mDb));
    Exec("ROLLBACK");
    return false;
}

std::int64_t EventOutbox::Count() {
    Statement count(mDb, "SELECT count(*) FROM outbox");
    if (!count || sqlite3_step(count.Get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int64(count.Get(), 0);
}

// With 1005 rows and a pMax of 1000 the 5 lowest ids go. The result is how many went, and 0 also
// when the delete fails.
std::int64_t EventOutbox::TrimTo(std::int64_t pMax) {
    const std::int64_t over = Count() - pMax;
    if (over <= 0) return 0;
    Statement trim(mDb, "DELETE FROM outbox WHERE id IN (SELECT id FROM outbox ORDER BY id LIMIT ?1)");
    if (!trim) return 0;
    sqlite3_bind_int64(trim.Get(), 1, over);
    if (sqlite3_step(trim.Get()) != SQLITE_DONE) return 0;
    eng::CommitHook::Committed();
    return sqlite3_changes(mDb);
}

EventOutbox::Batch EventOutbox::Peek(size_t pMaxEvents, size_t pMaxBytes) {
    Batch batch;
    Statement peek(mDb, "SELECT id, record FROM outbox ORDER BY id LIMIT ?1");
    if (!peek) return batch;
    sqlite3_bind_int64(peek.Get(), 1, static_cast<sqlite3_int64>(pMaxEvents));
    batch.Body = BATCH_HEAD;
    const size_t tail = std::char_traits<char>::length(BATCH_TAIL);
    while (sqlite3_step(peek.Get()) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(peek.Get(), 1));
        const std::string record(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(peek.Get(), 1)));
        // The head takes 11 bytes and the tail 2, so two 10-byte records need 11 + 10 + 1 + 10 + 2
        // = 34: a limit of 30 sends only the first, at 23.
        const size_t grown = batch.Body.size() + (batch.Records.empty() ? 0 : 1) + record.size() + tail;
        // One record larger than a batch still goes, alone: it would block the queue otherwise.
        if (!batch.Records.empty() && grown > pMaxBytes) break;
        if (!batch.Records.empty()) batch.Body += ',';
        batch.Body += record;
        batch.Records.push_back(record);
        batch.LastId = sqlite3_column_int64(peek.Get(), 0);
    }
    batch.Body += BATCH_TAIL;
    return batch;
}

// Records appended after the Peek() have higher ids and stay: if it gave 5 to 9, a newcomer gets
// 10 or more.
bool EventOutbox::RemoveThrough(std::int64_t pLastId) {
    Statement remove(mDb, "DELETE FROM outbox WHERE id <= ?1");
    if (!remove) return false;
    sqlite3_bind_int64(remove.Get(), 1, pLastId);
    if (sqlite3_step(remove.Get()) != SQLITE_DONE) return false;
    eng::CommitHook::Committed();
    return true;
}

}  // namespace platform
