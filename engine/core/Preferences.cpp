#include "engine/core/Preferences.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <variant>

#include "engine/core/CommitHook.h"
#include "engine/core/DirectoryLock.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/PrintableText.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A path or a message from SQLite in a line of ours: either may carry bytes of the file or of
// the command line, which must not reach the terminal raw.
std::string Shown(const std::string& pText) { return PrintableText(pText, 512); }
std::string ShownError(sqlite3* pDb) { return PrintableText(sqlite3_errmsg(pDb), 160); }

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
    bool SaveFailureReported = false;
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

// Reads every row into memory; false when a row could not be read.
bool LoadRows(sqlite3* pDb, std::map<std::string, Value>& pOut) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(pDb, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) return false;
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
enum class Fault { None, Busy, Damaged, Other };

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
    if (prefs != 1 || objects != 1 + keyIndex) return pOpen.Fail(Fault::Damaged, "not a preference store");
    if (!pOpen.Check(sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &st,
                                        nullptr)))
        return false;
    std::string columns;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        columns += std::string(name ? name : "") + ",";
    }
    sqlite3_finalize(st);
    return columns == "key,kind,value," || pOpen.Fail(Fault::Damaged, "not a preference store");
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

sqlite3* OpenDb(const std::string& pPath, std::map<std::string, Value>& pValues, OpenOutcome& pOutcome) {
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
         open.Exec("BEGIN IMMEDIATE") && OurDefinition(open, pPath) && open.Exec(SCHEMA.c_str()) &&
         open.Exec("COMMIT") && LoadAll(open, values);
    if (!ok) {
        pOutcome = open.Outcome();
        sqlite3_close(db);
        return nullptr;
    }
    pValues = std::move(values);
    return db;
}

bool LoadAll(Opening& pOpen, std::map<std::string, Value>& pOut) {
    if (LoadRows(pOpen.Db(), pOut)) return true;
    pOpen.Check(sqlite3_errcode(pOpen.Db()));
    return pOpen.Fail(Fault::Damaged, "the rows cannot be read");
}

// Moves the file and any journal of it out of the way under one new name; false (with pError)
// when the file itself could not be moved, which leaves it where it was.
bool MoveAside(const std::string& pPath, std::string& pAside, std::string& pError) {
    std::error_code ec;
    for (int n = 0;; ++n) {
        pAside = pPath + ".damaged-" + std::to_string(std::time(nullptr));
        // Appended, not "-" + text: GCC 12 at -O3 reports a false overlapping copy for that.
        if (n) pAside += '-' + std::to_string(n);
        if (!fs::exists(pAside, ec) && !ec) break;
        if (ec) {
            pError = ec.message();
            return false;
        }
    }
    fs::rename(pPath, pAside, ec);
    if (ec) {
        pError = ec.message();
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (fs::exists(pPath + suffix, ec)) fs::rename(pPath + suffix, pAside + suffix, ec);
    return true;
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
    s.SaveFailureReported = false;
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
    std::map<std::string, Value> values;
    OpenOutcome outcome;
    s.Db = OpenDb(s.Path, values, outcome);
    if (!s.Db && outcome.Why == Fault::Damaged) {
        std::string aside;
        if (!MoveAside(s.Path, aside, why))
            return FailOpen(s, OpenResult::Unusable,
                            Shown(s.Path) + " is damaged (" + outcome.Text + ") and cannot be moved aside: " + why);
        Log::Warning("Preferences: " + Shown(s.Path) + " is damaged or not a preference store (" + outcome.Text +
                     "); moved aside to " + Shown(aside) + ", starting a fresh store");
        s.Db = OpenDb(s.Path, values, outcome);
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
    // What was written or deleted before Open wins (in memory and in the next Save) over the file.
    if (s.DeletedAll) values.clear();
    for (const std::string& k : s.Deleted) values.erase(k);
    for (auto& [k, v] : s.Values) values[k] = v;
    s.Values = std::move(values);
    s.LastOpen = OpenResult::Opened;
    return true;
}

Preferences::OpenResult Preferences::LastOpen() { return State().LastOpen; }
const std::string& Preferences::OpenError() { return State().OpenError; }

void Preferences::Close() {
    PrefState& s = State();
    if (s.Db) sqlite3_close(s.Db);
    s.Db = nullptr;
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
    bool ok = Exec(s.Db, "BEGIN IMMEDIATE");
    sqlite3_stmt* up = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok && sqlite3_prepare_v2(s.Db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &up,
                                  nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(s.Db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
    if (ok && s.DeletedAll) ok = Exec(s.Db, "DELETE FROM prefs");
    for (const std::string& key : s.Deleted) {
        if (!ok) break;
        sqlite3_bind_text(del, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        ok = BindAndStep(del);
    }
    for (const std::string& key : s.Dirty) {
        if (!ok) break;
        const Value& v = s.Values[key];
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
    if (ok) ok = Exec(s.Db, "COMMIT");
    if (!ok) {
        // Said once per run: a store that cannot be written fails the same way at every save, and
        // the changes stay pending for the next one.
        if (!s.SaveFailureReported)
            Log::Error("Preferences: saving to " + Shown(s.Path) + " failed: " + ShownError(s.Db) +
                       "; changes are kept in memory and saving is tried again");
        s.SaveFailureReported = true;
        Exec(s.Db, "ROLLBACK");
        return false;
    }
    ForgetPendingChanges(s);
    CommitHook::Committed();
    return true;
}

void Preferences::ResetMemory() {
    Close();
    PrefState& s = State();
    s.Values.clear();
    ForgetPendingChanges(s);
    s.Path.clear();
    s.WarnedKeys.clear();
    s.SaveFailureReported = false;
    s.BatchDepth = 0;
    s.BatchSaveAsked = false;
}

}  // namespace eng
