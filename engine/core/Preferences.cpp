#include "engine/core/Preferences.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <variant>

#include "engine/core/CommitHook.h"
#include "engine/core/DirectoryLock.h"
#include "engine/core/GenerationRecord.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/PrintableText.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A path or a message from SQLite in a line of ours: either may carry bytes of the file or of
// the command line, which must not reach the terminal raw.
std::string Shown(const std::string& pText) { return PrintableText(pText, 512); }
// The system's own words join SQLite's where they say more: "disk I/O error" alone hides a full
// disk, which the system calls by its name.
std::string ShownError(sqlite3* pDb) {
    std::string text = sqlite3_errmsg(pDb);
    const int code = sqlite3_extended_errcode(pDb) & 0xff;
    const int err = sqlite3_system_errno(pDb);
    if (err != 0 && (code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN))
        text += std::string(" (") + std::strerror(err) + ")";
    return PrintableText(text, 160);
}

// Values as the file holds them: an int row keeps all 64 bits and a float row its double, so a
// value another program wrote out of our range is kept as it is and never wrapped on reading.
using Value = std::variant<std::int64_t, double, std::string>;

struct PrefState {
    std::map<std::string, Value> Values;
    std::set<std::string> Dirty;    // written since the last Save
    std::set<std::string> Deleted;  // deleted since the last Save
    bool DeletedAll = false;
    sqlite3* Db = nullptr;
    std::string Path;
    DirectoryLock Lock;
    Preferences::OpenResult LastOpen = Preferences::OpenResult::Closed;
    std::string OpenError;
    std::set<std::string> WarnedKeys;  // keys whose stored value could not be read
    GenerationRecord Record;           // beside the store: its last commit
    SaveStamp Stamp;                   // the open store's, as its last commit left it
    bool SavesFailing = false;         // the last Save failed (said once until one works again)
    std::uint64_t Commits = 0;         // Saves that reached the file in this run
    std::string SaveError;
    int BatchDepth = 0;
    bool BatchSaveAsked = false;
};

PrefState& State() {
    static PrefState sState;
    return sState;
}

constexpr const char* TABLE =
    "prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value NOT NULL)";
const std::string SCHEMA = std::string("CREATE TABLE IF NOT EXISTS ") + TABLE;
// The text SQLite keeps for our table (it drops "IF NOT EXISTS").
const std::string TABLE_SQL = std::string("CREATE TABLE ") + TABLE;

bool Exec(sqlite3* pDb, const char* pSql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(pDb, pSql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc == SQLITE_OK;
}

// Reads every row into memory, in the table's order; false when a row could not be read (the
// rows before it are in pOut).
bool LoadRows(sqlite3* pDb, std::map<std::string, Value>& pOut,
              const char* pSql = "SELECT key, kind, value FROM prefs") {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(pDb, pSql, -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!key) continue;
        // The value's own storage class decides, not the kind column: that is what a program
        // writing the file by hand leaves behind, and the two agree for every row we write.
        switch (sqlite3_column_type(st, 2)) {
            case SQLITE_INTEGER: pOut[key] = static_cast<std::int64_t>(sqlite3_column_int64(st, 2)); break;
            case SQLITE_FLOAT: pOut[key] = sqlite3_column_double(st, 2); break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                pOut[key] = std::string(text ? text : "", text ? static_cast<size_t>(sqlite3_column_bytes(st, 2)) : 0);
            }
        }
    }
    if (rc != SQLITE_DONE) ok = false;
    sqlite3_finalize(st);
    return ok;
}

// What stopped a store from opening. Only a file that SQLite itself calls damaged, or one that is
// not ours, is moved aside; a busy file, a full disk or a folder without access are not the
// file's fault, and moving a healthy store aside for them would throw the player's progress away.
enum class Fault { None, Busy, Damaged, Foreign, Other };

Fault FaultOf(int pCode) {
    switch (pCode & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE: return Fault::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Fault::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT: return Fault::Damaged;
        default: return Fault::Other;
    }
}

struct OpenOutcome {
    Fault Why = Fault::None;
    std::string Text;  // SQLite's words for it
};

// Runs each step of the opening in turn and remembers why the first one that failed did.
class Opening {
public:
    explicit Opening(sqlite3* pDb) : mDb(pDb) {}

    bool Exec(const char* pSql) { return Check(sqlite3_exec(mDb, pSql, nullptr, nullptr, nullptr)); }
    bool Check(int pCode) {
        if (FaultOf(pCode) == Fault::None) return true;
        return Fail(FaultOf(pCode), ShownError(mDb));
    }
    bool Fail(Fault pWhy, const std::string& pText) {
        if (mOutcome.Why == Fault::None) mOutcome = {pWhy, pText};
        return false;
    }
    sqlite3* Db() const { return mDb; }
    const OpenOutcome& Outcome() const { return mOutcome; }

private:
    sqlite3* mDb;
    OpenOutcome mOutcome;
};

// True when the integrity check passes (it answers one row "ok", else a list of problems). The
// full check, not the quick one: a key index that disagrees with its table passes the quick check,
// reads fine, and then fails every save as "malformed". The store is small; the check is cheap.
bool IntegrityOk(Opening& pOpen) {
    sqlite3_stmt* st = nullptr;
    if (!pOpen.Check(sqlite3_prepare_v2(pOpen.Db(), "PRAGMA integrity_check", -1, &st, nullptr))) return false;
    const int rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW;
    if (ok) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        ok = text && std::string(text) == "ok";
        if (!ok) pOpen.Fail(Fault::Damaged, "the integrity check failed");
    } else {
        pOpen.Check(rc);
    }
    sqlite3_finalize(st);
    return ok;
}

// A database is ours when it is empty (a new file) or holds nothing but a prefs table with
// exactly our columns (and the index of its key); a database of anything else (other tables, or
// a view or trigger of that name) is foreign and is not written into.
bool IsOurs(Opening& pOpen) {
    sqlite3* db = pOpen.Db();
    sqlite3_stmt* st = nullptr;
    if (!pOpen.Check(sqlite3_prepare_v2(
            db,
            "SELECT count(*), sum(type = 'table' AND name = 'prefs'), "
            "sum(type = 'index' AND tbl_name = 'prefs' AND sql IS NULL) FROM sqlite_master",
            -1, &st, nullptr)))
        return false;
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_ROW;
    const int objects = ok ? sqlite3_column_int(st, 0) : 0;
    const int prefs = ok ? sqlite3_column_int(st, 1) : 0;
    const int keyIndex = ok ? sqlite3_column_int(st, 2) : 0;
    sqlite3_finalize(st);
    if (!ok) return pOpen.Check(rc);
    if (objects == 0) return true;
    if (prefs != 1 || objects != 1 + keyIndex) return pOpen.Fail(Fault::Foreign, "not a preference store");
    if (!pOpen.Check(sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &st,
                                        nullptr)))
        return false;
    std::string columns;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        columns += std::string(name ? name : "") + ",";
    }
    sqlite3_finalize(st);
    return columns == "key,kind,value," || pOpen.Fail(Fault::Foreign, "not a preference store");
}

// Reads every row into memory; false when the rows cannot be read.
bool LoadAll(Opening& pOpen, std::map<std::string, Value>& pOut);

// A prefs table with our columns and another definition (no key, no types, other checks: a store
// written by hand) reads well and then refuses every save. Its rows move into a table of ours, in
// one transaction; each row's kind follows its value, as reading does.
bool OurDefinition(Opening& pOpen, const std::string& pPath) {
    sqlite3* db = pOpen.Db();
    sqlite3_stmt* st = nullptr;
    if (!pOpen.Check(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                                        -1, &st, nullptr)))
        return false;
    const int rc = sqlite3_step(st);
    const auto* text = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : nullptr;
    const bool ours = rc == SQLITE_DONE || (text && TABLE_SQL == text);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return pOpen.Check(rc);
    if (ours) return true;
    // Inside the opening's write transaction: the move happens whole or not at all.
    const std::string rebuild =
        "CREATE TEMP TABLE prefs_rows AS SELECT CAST(key AS TEXT) AS key, "
        "CASE typeof(value) WHEN 'integer' THEN 'int' WHEN 'real' THEN 'float' ELSE 'string' END AS kind, "
        "CASE WHEN typeof(value) IN ('integer', 'real', 'text') THEN value ELSE CAST(value AS TEXT) END AS value "
        "FROM prefs WHERE key IS NOT NULL AND value IS NOT NULL;"
        "DROP TABLE prefs;" +
        TABLE_SQL +
        ";"
        "INSERT OR REPLACE INTO prefs(key, kind, value) SELECT key, kind, value FROM prefs_rows;"
        "DROP TABLE prefs_rows";
    if (!pOpen.Exec(rebuild.c_str())) return false;
    Log::Warning("Preferences: " + Shown(pPath) +
                 ": the prefs table had another definition; its rows now live in one of the expected form");
    return true;
}

std::optional<std::int64_t> PragmaInt(sqlite3* pDb, const char* pSql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(pDb, pSql, -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<std::int64_t> value;
    if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return value;
}

// The store's identity and save count live in its header (application id and user version), so
// they travel inside every commit and come back exactly as far as the commits did.
std::optional<SaveStamp> ReadStamp(sqlite3* pDb) {
    const auto identity = PragmaInt(pDb, "PRAGMA application_id");
    const auto generation = PragmaInt(pDb, "PRAGMA user_version");
    if (!identity || !generation) return std::nullopt;
    return SaveStamp{static_cast<std::uint32_t>(*identity), static_cast<std::uint32_t>(*generation)};
}

bool WriteStamp(sqlite3* pDb, const SaveStamp& pStamp) {
    // Both header fields are signed 32-bit: stamps stay below 2^31.
    const std::string sql = "PRAGMA application_id = " + std::to_string(pStamp.Identity) +
                            "; PRAGMA user_version = " + std::to_string(pStamp.Generation);
    return Exec(pDb, sql.c_str());
}

constexpr std::uint32_t STAMP_MAX = 0x7fffffff;

std::uint32_t NewIdentity() {
    std::random_device entropy;
    return 1 + static_cast<std::uint32_t>(entropy() % STAMP_MAX);
}

// The stamp of the commit after pStamp; a store past two billion saves starts a new identity.
SaveStamp NextStamp(const SaveStamp& pStamp) {
    if (pStamp.Identity == 0 || pStamp.Generation >= STAMP_MAX) return {NewIdentity(), 1};
    return {pStamp.Identity, pStamp.Generation + 1};
}

sqlite3* OpenDb(const std::string& pPath, std::map<std::string, Value>& pValues, OpenOutcome& pOutcome,
                SaveStamp& pStamp) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(pPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        pOutcome = {FaultOf(rc) == Fault::Busy ? Fault::Busy : Fault::Other, db ? ShownError(db) : "out of memory"};
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    std::map<std::string, Value> values;
    Opening open(db);
    // Nothing is changed in a file before it is known to be ours. A commit is appended to the
    // write-ahead log and handed to the system before it returns, so a killed process loses no
    // returned Save; only a crash of the whole machine may roll back the newest ones (the file stays
    // whole). A commit costs one write and no sync instead of four syncs and a journal deletion.
    bool ok = IntegrityOk(open) && IsOurs(open);
    // A file we may not write would only fail later, at every save.
    if (ok && sqlite3_db_readonly(db, "main") == 1) ok = open.Fail(Fault::Other, "the file is read-only");
    // Readers no longer wait for a writer under a write-ahead log, so a program holding the store in
    // a write transaction is found by taking the write lock once here, as every Save will.
    ok = ok && open.Exec("PRAGMA journal_mode=WAL") && open.Exec("PRAGMA synchronous=NORMAL") &&
         open.Exec("BEGIN IMMEDIATE") && OurDefinition(open, pPath) && open.Exec(SCHEMA.c_str());
    // A store made by a build before stamps, or just now, gets its identity in this commit.
    std::optional<SaveStamp> stamp = ok ? ReadStamp(db) : std::nullopt;
    if (ok && !stamp) {
        open.Check(sqlite3_errcode(db));
        ok = open.Fail(Fault::Damaged, "its header cannot be read");
    }
    if (ok && stamp->Identity == 0) {
        stamp = SaveStamp{NewIdentity(), 0};
        ok = open.Check(WriteStamp(db, *stamp) ? SQLITE_OK : sqlite3_errcode(db));
    }
    ok = ok && open.Exec("COMMIT") && LoadAll(open, values);
    if (!ok) {
        pOutcome = open.Outcome();
        sqlite3_close(db);
        return nullptr;
    }
    pValues = std::move(values);
    pStamp = *stamp;
    return db;
}

bool LoadAll(Opening& pOpen, std::map<std::string, Value>& pOut) {
    if (LoadRows(pOpen.Db(), pOut)) return true;
    pOpen.Check(sqlite3_errcode(pOpen.Db()));
    return pOpen.Fail(Fault::Damaged, "the rows cannot be read");
}

// A name beside pPath that nothing holds yet: pPath + pTag + the time (+ "-n").
bool FreeName(const std::string& pPath, const char* pTag, std::string& pName, std::string& pError) {
    std::error_code ec;
    for (int n = 0;; ++n) {
        pName = pPath + pTag + std::to_string(std::time(nullptr));
        // Appended, not "-" + text: GCC 12 at -O3 reports a false overlapping copy for that.
        if (n) pName += '-' + std::to_string(n);
        if (!fs::exists(pName, ec) && !ec) return true;
        if (ec) {
            pError = ec.message();
            return false;
        }
    }
}

// Moves the file and any journal of it out of the way under one new name; false (with pError)
// when the file itself could not be moved, which leaves it where it was.
bool MoveAside(const std::string& pPath, std::string& pAside, std::string& pError) {
    std::error_code ec;
    if (!FreeName(pPath, ".damaged-", pAside, pError)) return false;
    fs::rename(pPath, pAside, ec);
    if (ec) {
        pError = ec.message();
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (fs::exists(pPath + suffix, ec)) fs::rename(pPath + suffix, pAside + suffix, ec);
    return true;
}

// Copies the store and its write-ahead log, as they are, under one new name; the store stays.
bool KeepCopy(const std::string& pPath, std::string& pKept, std::string& pError) {
    std::error_code ec;
    if (!FreeName(pPath, ".stale-", pKept, pError)) return false;
    for (const char* suffix : {"", "-wal"}) {
        if (*suffix && !fs::exists(pPath + suffix, ec)) continue;
        if (!fs::copy_file(pPath + suffix, pKept + suffix, ec)) {
            pError = ec.message();
            fs::remove(pKept, ec);
            fs::remove(pKept + "-wal", ec);
            return false;
        }
    }
    return true;
}

// A connection to a store that leaves its files as they were: it waits on no lock, checkpoints
// nothing when it closes, and takes away the log and index files it had to make.
class Untouched {
public:
    explicit Untouched(const std::string& pPath) : mPath(pPath) {
        std::error_code ec;
        mHadLog = fs::exists(mPath + "-wal", ec);
        mHadIndex = fs::exists(mPath + "-shm", ec);
        if (sqlite3_open_v2(mPath.c_str(), &mDb, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        else
            Close();
    }
    ~Untouched() { Close(); }
    Untouched(const Untouched&) = delete;
    Untouched& operator=(const Untouched&) = delete;
    sqlite3* Db() const { return mDb; }

private:
    void Close() {
        sqlite3_close(mDb);
        mDb = nullptr;
        std::error_code ec;
        if (!mHadLog && fs::exists(mPath + "-wal", ec) && fs::file_size(mPath + "-wal", ec) == 0) fs::remove(mPath + "-wal", ec);
        if (!mHadIndex) fs::remove(mPath + "-shm", ec);
    }
    std::string mPath;
    sqlite3* mDb = nullptr;
    bool mHadLog = false;
    bool mHadIndex = false;
};

// The stamp of the store at pPath as SQLite reads it (its log applied).
std::optional<SaveStamp> PeekStamp(const std::string& pPath) {
    const Untouched store(pPath);
    return store.Db() ? ReadStamp(store.Db()) : std::nullopt;
}

// No other connection has the store open: only then does a connection in exclusive locking mode
// get the file's exclusive lock. Its log may then be set aside without pulling it from under anyone.
bool Alone(const std::string& pPath) {
    const Untouched store(pPath);
    return store.Db() && Exec(store.Db(), "PRAGMA locking_mode=EXCLUSIVE") && Exec(store.Db(), "BEGIN EXCLUSIVE") &&
           Exec(store.Db(), "COMMIT");
}

// Whether pA is nearer the record than pB: the recorded store's, with more saves.
bool Nearer(const std::optional<SaveStamp>& pA, const std::optional<SaveStamp>& pB, std::uint32_t pIdentity) {
    const bool a = pA && pA->Identity == pIdentity;
    const bool b = pB && pB->Identity == pIdentity;
    if (a != b) return a;
    return a && pA->Generation > pB->Generation;
}

std::string Behind(const SaveStamp& pFound, const SaveStamp& pRecord) {
    if (pFound.Identity != pRecord.Identity) return "holds another store's saves";
    return "holds " + std::to_string(pFound.Generation) + " saves, but " + std::to_string(pRecord.Generation) +
           " were made";
}

// A store that opens behind its record lost commits that had returned: its write-ahead log was
// damaged, replaced by another copy, or removed. Before anything writes to it, the store and its
// log are copied aside as they were, and the store goes on from whichever is nearer the record,
// the store with its log or its file alone (an older log can roll back pages checkpointed since,
// and another store's log is no part of this one).
void CheckAgainstRecord(const std::string& pPath, const SaveStamp& pRecord) {
    const std::optional<SaveStamp> found = PeekStamp(pPath);
    if (!found || (found->Identity == pRecord.Identity && found->Generation >= pRecord.Generation)) return;
    const std::string head = "Preferences: " + Shown(pPath) + " " + Behind(*found, pRecord) +
                             ": its write-ahead log was damaged, replaced or lost";
    std::string kept, why;
    if (!KeepCopy(pPath, kept, why)) {
        Log::Warning(head + "; no copy of it could be kept (" + Shown(why) + "); play goes on from what it holds");
        return;
    }
    std::error_code ec;
    std::string from = "the store with its log";
    if (fs::exists(pPath + "-wal", ec) && Alone(pPath)) {
        fs::remove(pPath + "-wal", ec);
        fs::remove(pPath + "-shm", ec);
        const std::optional<SaveStamp> alone = PeekStamp(pPath);
        if (Nearer(alone, found, pRecord.Identity))
            from = "the store's file without that log (" + std::to_string(alone->Generation) + " saves)";
        else
            fs::copy_file(kept + "-wal", pPath + "-wal", fs::copy_options::overwrite_existing, ec);
    }
    Log::Warning(head + "; the store and its log as they were are kept as " + Shown(kept) + "; play goes on from " +
                 from);
}

// The rows of a damaged store that still read, by a plain walk of its table (a damaged index is
// not used); true when every row was read.
bool SalvageRows(const std::string& pPath, std::map<std::string, Value>& pOut) {
    const Untouched store(pPath);
    if (!store.Db()) return false;
    const auto tables = PragmaInt(store.Db(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
    return tables == 1 && LoadRows(store.Db(), pOut, "SELECT key, kind, value FROM prefs NOT INDEXED");
}

// Nothing waits to be written or deleted any more.
void ForgetPendingChanges(PrefState& pState) {
    pState.Dirty.clear();
    pState.Deleted.clear();
    pState.DeletedAll = false;
}

bool BindAndStep(sqlite3_stmt* pSt) {
    const int rc = sqlite3_step(pSt);
    sqlite3_reset(pSt);
    sqlite3_clear_bindings(pSt);
    return rc == SQLITE_DONE;
}

}  // namespace

namespace {

bool FailOpen(PrefState& pState, Preferences::OpenResult pResult, const std::string& pWhy) {
    pState.LastOpen = pResult;
    pState.OpenError = pWhy;
    pState.Lock.Release();
    return false;
}

// The folder exists (made if needed) and is a folder; false with pWhy otherwise. Every check uses
// the non-throwing forms: a name too long or a loop of links is an answer, not an exception.
bool UsableFolder(const std::string& pDirectory, std::string& pWhy) {
    std::error_code ec;
    if (pDirectory.empty()) {
        pWhy = "no folder given";
        return false;
    }
    fs::create_directories(pDirectory, ec);
    if (ec) {
        pWhy = ec.message();
        return false;
    }
    const fs::file_status st = fs::status(pDirectory, ec);
    if (ec || !fs::is_directory(st)) {
        pWhy = ec ? ec.message() : "not a folder";
        return false;
    }
    return true;
}

}  // namespace

bool Preferences::Open(const std::string& pDirectory) {
    Close();
    PrefState& s = State();
    s.WarnedKeys.clear();
    s.SavesFailing = false;
    s.SaveError.clear();
    s.OpenError.clear();
    s.Path = (fs::path(pDirectory) / "prefs.sqlite3").string();
    std::string why;
    if (!UsableFolder(pDirectory, why)) return FailOpen(s, OpenResult::Unusable, Shown(pDirectory) + ": " + why);
    switch (s.Lock.Acquire((fs::path(pDirectory) / "prefs.lock").string())) {
        case DirectoryLock::Result::Acquired: break;
        case DirectoryLock::Result::HeldByOther:
            return FailOpen(s, OpenResult::Busy, "another instance is using " + Shown(pDirectory));
        case DirectoryLock::Result::Failed:
            return FailOpen(s, OpenResult::Unusable, Shown(pDirectory) + ": cannot write there (" + s.Lock.Error() + ")");
    }
    std::error_code ec;
    const bool existed = fs::exists(s.Path, ec);
    const std::string recordPath = (fs::path(pDirectory) / "prefs.generation").string();
    if (existed)
        if (const std::optional<SaveStamp> record = GenerationRecord::Read(recordPath))
            CheckAgainstRecord(s.Path, *record);
    std::map<std::string, Value> values;
    std::map<std::string, Value> carried;  // rows read from a damaged store, for the fresh one
    OpenOutcome outcome;
    s.Db = OpenDb(s.Path, values, outcome, s.Stamp);
    if (!s.Db && (outcome.Why == Fault::Damaged || outcome.Why == Fault::Foreign)) {
        std::string aside;
        if (!MoveAside(s.Path, aside, why))
            return FailOpen(s, OpenResult::Unusable,
                            Shown(s.Path) + " is damaged (" + outcome.Text + ") and cannot be moved aside: " + why);
        // Only a store of ours has rows worth carrying; another program's file is left whole.
        const bool whole = outcome.Why == Fault::Damaged && SalvageRows(aside, carried);
        const std::string head = "Preferences: " + Shown(s.Path) + " is damaged or not a preference store (" +
                                 outcome.Text + "); moved aside to " + Shown(aside);
        const std::string rows = std::to_string(carried.size()) + (carried.size() == 1 ? " row" : " rows");
        if (carried.empty())
            Log::Warning(head + ", starting a fresh store");
        else if (whole)
            Log::Warning(head + "; all of its " + rows + " still read and were carried into a fresh store");
        else
            Log::Warning(head + "; " + rows + " still read and were carried into a fresh store, the rest is lost");
        s.Db = OpenDb(s.Path, values, outcome, s.Stamp);
    }
    if (!s.Db) {
        // A file this attempt made and could not fill (a full disk) is nobody's store.
        if (!existed && fs::exists(s.Path, ec) && fs::file_size(s.Path, ec) == 0 && !ec) fs::remove(s.Path, ec);
        if (outcome.Why == Fault::Busy)
            return FailOpen(s, OpenResult::Locked,
                            Shown(s.Path) + " is locked by another program (" + outcome.Text +
                                "); close it and start again");
        return FailOpen(s, OpenResult::Unusable, Shown(s.Path) + ": " + outcome.Text);
    }
    // From here on the record follows the open store, commit by commit.
    if (s.Record.Open(recordPath)) s.Record.Write(s.Stamp);
    for (auto& [k, v] : carried) {
        values[k] = v;
        s.Dirty.insert(k);
    }
    // What was written or deleted before Open wins (in memory and in the next Save) over the file.
    if (s.DeletedAll) values.clear();
    for (const std::string& k : s.Deleted) values.erase(k);
    for (auto& [k, v] : s.Values) values[k] = v;
    s.Values = std::move(values);
    s.LastOpen = OpenResult::Opened;
    if (!carried.empty()) Save();
    return true;
}

Preferences::OpenResult Preferences::LastOpen() { return State().LastOpen; }
const std::string& Preferences::OpenError() { return State().OpenError; }

void Preferences::Close() {
    PrefState& s = State();
    if (s.Db) sqlite3_close(s.Db);
    s.Db = nullptr;
    s.Record.Close();
    s.Stamp = {};
    s.Lock.Release();
    s.LastOpen = OpenResult::Closed;
}

bool Preferences::IsOpen() { return State().Db != nullptr; }
std::string Preferences::FilePath() { return State().Path; }

bool Preferences::HasKey(const std::string& pKey) { return State().Values.count(pKey) > 0; }

std::vector<std::string> Preferences::Keys() {
    std::vector<std::string> keys;
    for (const auto& entry : State().Values) keys.push_back(entry.first);
    return keys;
}

Preferences::Kind Preferences::KindOf(const std::string& pKey) {
    auto it = State().Values.find(pKey);
    if (it == State().Values.end()) return Kind::None;
    switch (it->second.index()) {
        case 0: return Kind::Int;
        case 1: return Kind::Float;
        default: return Kind::String;
    }
}

namespace {

std::optional<int> AsInt(const Value& pValue) {
    constexpr double INT_MIN_D = std::numeric_limits<int>::min();
    constexpr double INT_MAX_D = std::numeric_limits<int>::max();
    if (const auto* i = std::get_if<std::int64_t>(&pValue)) {
        if (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(*i);
    }
    double d = 0.0;
    if (const auto* f = std::get_if<double>(&pValue)) {
        d = *f;
    } else {
        const std::string& text = std::get<std::string>(pValue);
        const char* end = text.data() + text.size();
        std::int64_t n = 0;
        if (auto r = std::from_chars(text.data(), end, n); r.ec == std::errc() && r.ptr == end && !text.empty())
            return AsInt(Value(n));
        if (!NumberText::Parse(text, d)) return std::nullopt;
    }
    if (!std::isfinite(d) || d != std::trunc(d) || d < INT_MIN_D || d > INT_MAX_D) return std::nullopt;
    return static_cast<int>(d);
}

std::optional<float> AsFloat(const Value& pValue) {
    double d = 0.0;
    if (const auto* i = std::get_if<std::int64_t>(&pValue)) {
        const float f = static_cast<float>(*i);
        // Exact only while the float holds every bit of the integer.
        if (std::fabs(f) >= 9.0e18f || static_cast<std::int64_t>(f) != *i) return std::nullopt;
        return f;
    }
    if (const auto* f = std::get_if<double>(&pValue)) {
        d = *f;
    } else {
        if (!NumberText::Parse(std::get<std::string>(pValue), d)) return std::nullopt;
    }
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::string AsString(const Value& pValue) {
    if (const auto* s = std::get_if<std::string>(&pValue)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&pValue)) return std::to_string(*i);
    return NumberText::Shortest(std::get<double>(pValue));
}

std::string Describe(const Value& pValue) {
    if (const auto* s = std::get_if<std::string>(&pValue)) return "the text \"" + PrintableText(*s) + "\"";
    if (std::holds_alternative<std::int64_t>(pValue)) return "the integer " + AsString(pValue);
    return "the number " + AsString(pValue);
}

template <typename T>
T Unreadable(const std::string& pKey, const Value& pValue, const char* pWanted, const T& pDefault,
             const std::string& pDefaultText) {
    if (State().WarnedKeys.insert(pKey).second)
        Log::Warning("Preferences: \"" + PrintableText(pKey) + "\" holds " + Describe(pValue) + ", which is not " +
                     pWanted + "; " + pDefaultText + " is used and the stored value is kept");
    return pDefault;
}

const Value* Find(const std::string& pKey) {
    auto it = State().Values.find(pKey);
    return it == State().Values.end() ? nullptr : &it->second;
}

}  // namespace

int Preferences::GetInt(const std::string& pKey, int pDefault) {
    const Value* v = Find(pKey);
    if (!v) return pDefault;
    if (auto i = AsInt(*v)) return *i;
    return Unreadable(pKey, *v, "a 32-bit integer", pDefault, "the default " + std::to_string(pDefault));
}

float Preferences::GetFloat(const std::string& pKey, float pDefault) {
    const Value* v = Find(pKey);
    if (!v) return pDefault;
    if (auto f = AsFloat(*v)) return *f;
    return Unreadable(pKey, *v, "a 32-bit number", pDefault, "the default " + AsString(Value(double(pDefault))));
}

std::string Preferences::GetString(const std::string& pKey, const std::string& pDefault) {
    const Value* v = Find(pKey);
    return v ? AsString(*v) : pDefault;
}

static void Put(const std::string& pKey, Value pValue) {
    PrefState& s = State();
    s.Values[pKey] = std::move(pValue);
    s.Dirty.insert(pKey);
    s.Deleted.erase(pKey);
}

void Preferences::SetInt(const std::string& pKey, int pValue) { Put(pKey, static_cast<std::int64_t>(pValue)); }
void Preferences::SetFloat(const std::string& pKey, float pValue) { Put(pKey, static_cast<double>(pValue)); }
void Preferences::SetString(const std::string& pKey, const std::string& pValue) { Put(pKey, pValue); }

void Preferences::DeleteKey(const std::string& pKey) {
    PrefState& s = State();
    if (s.Values.erase(pKey) == 0) return;
    s.Dirty.erase(pKey);
    s.Deleted.insert(pKey);
}

void Preferences::DeleteAll() {
    PrefState& s = State();
    s.Values.clear();
    s.Dirty.clear();
    s.Deleted.clear();
    s.DeletedAll = true;
}

void Preferences::BeginBatch() { ++State().BatchDepth; }

bool Preferences::EndBatch() {
    PrefState& s = State();
    if (s.BatchDepth == 0) return true;
    if (--s.BatchDepth > 0 || !s.BatchSaveAsked) return true;
    s.BatchSaveAsked = false;
    return Save();
}

namespace {

bool IsFull(int pCode) { return (pCode & 0xff) == SQLITE_FULL || (pCode & 0xff) == SQLITE_IOERR; }

// Writes every pending change and the next stamp in one transaction; SQLite's code for the first
// step that failed (rolled back), else SQLITE_OK.
int Commit(PrefState& pState, const SaveStamp& pStamp) {
    sqlite3* db = pState.Db;
    bool ok = Exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* up = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &up,
                                  nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
    if (ok && pState.DeletedAll) ok = Exec(db, "DELETE FROM prefs");
    for (const std::string& key : pState.Deleted) {
        if (!ok) break;
        sqlite3_bind_text(del, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        ok = BindAndStep(del);
    }
    for (const std::string& key : pState.Dirty) {
        if (!ok) break;
        const Value& v = pState.Values[key];
        sqlite3_bind_text(up, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (const auto* i = std::get_if<std::int64_t>(&v)) {
            sqlite3_bind_text(up, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int64(up, 3, *i);
        } else if (const auto* f = std::get_if<double>(&v)) {
            sqlite3_bind_text(up, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_double(up, 3, *f);
        } else {
            sqlite3_bind_text(up, 2, "string", -1, SQLITE_STATIC);
            // With its length: a text holding a zero byte is kept whole.
            const std::string& text = std::get<std::string>(v);
            sqlite3_bind_text(up, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        ok = BindAndStep(up);
    }
    sqlite3_finalize(up);
    sqlite3_finalize(del);
    ok = ok && WriteStamp(db, pStamp) && Exec(db, "COMMIT");
    if (ok) return SQLITE_OK;
    const int code = sqlite3_extended_errcode(db);
    pState.SaveError = ShownError(db);
    Exec(db, "ROLLBACK");
    return code == SQLITE_OK ? SQLITE_ERROR : code;
}

}  // namespace

bool Preferences::Save() {
    PrefState& s = State();
    if (s.BatchDepth > 0) {
        s.BatchSaveAsked = true;
        return true;
    }
    if (!s.Db) {
        ForgetPendingChanges(s);
        return true;
    }
    if (s.Dirty.empty() && s.Deleted.empty() && !s.DeletedAll) return true;
    const SaveStamp next = NextStamp(s.Stamp);
    int code = Commit(s, next);
    if (IsFull(code)) {
        // A full disk: the log cannot grow. A checkpoint moves its frames into the store's file
        // (whose pages mostly exist already), and the next commit writes the log from its start
        // again, in space the log already holds.
        sqlite3_wal_checkpoint_v2(s.Db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        code = Commit(s, next);
    }
    if (code != SQLITE_OK) {
        // Said once until saving works again: a store that cannot be written fails the same way at
        // every save, and the changes stay pending for the next one.
        if (!s.SavesFailing)
            Log::Error("Preferences: progress is not being saved: saving to " + Shown(s.Path) + " failed: " +
                       s.SaveError + "; changes are kept in memory and every later save tries again");
        s.SavesFailing = true;
        return false;
    }
    s.Stamp = next;
    ++s.Commits;
    s.Record.Write(next);
    ForgetPendingChanges(s);
    if (s.SavesFailing) Log::Info("Preferences: saving to " + Shown(s.Path) + " works again; every change is saved");
    s.SavesFailing = false;
    s.SaveError.clear();
    CommitHook::Committed();
    return true;
}

bool Preferences::SavesFailing() { return State().SavesFailing; }
std::uint64_t Preferences::Commits() { return State().Commits; }
const std::string& Preferences::SaveError() { return State().SaveError; }

void Preferences::ResetMemory() {
    Close();
    PrefState& s = State();
    s.Values.clear();
    ForgetPendingChanges(s);
    s.Path.clear();
    s.WarnedKeys.clear();
    s.SavesFailing = false;
    s.SaveError.clear();
    s.BatchDepth = 0;
    s.BatchSaveAsked = false;
}

}  // namespace eng
