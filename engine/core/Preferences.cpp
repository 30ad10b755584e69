#include "engine/core/Preferences.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <variant>

#include "engine/core/Log.h"

namespace eng {
namespace {

using Value = std::variant<int, float, std::string>;

struct PrefState {
    std::map<std::string, Value> Values;
    std::set<std::string> Dirty;    // written since the last Save
    std::set<std::string> Deleted;  // deleted since the last Save
    bool DeletedAll = false;
    sqlite3* Db = nullptr;
    std::string Path;
};

PrefState& State() {
    static PrefState sState;
    return sState;
}

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value NOT NULL)";

bool Exec(sqlite3* pDb, const char* pSql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(pDb, pSql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc == SQLITE_OK;
}

// Reads every row into memory; false when the file is not a store of ours.
bool LoadAll(sqlite3* pDb, std::map<std::string, Value>& pOut) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(pDb, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (!key || !kind) continue;
        const std::string k(kind);
        if (k == "int")
            pOut[key] = static_cast<int>(sqlite3_column_int64(st, 2));
        else if (k == "float")
            pOut[key] = static_cast<float>(sqlite3_column_double(st, 2));
        else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            pOut[key] = std::string(text ? text : "");
        }
    }
    if (rc != SQLITE_DONE) ok = false;
    sqlite3_finalize(st);
    return ok;
}

// True when the integrity check passes (it answers one row "ok", else a list of problems).
bool IntegrityOk(sqlite3* pDb) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(pDb, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        ok = text && std::string(text) == "ok";
    }
    sqlite3_finalize(st);
    return ok;
}

// A database is ours when it is empty (a new file) or holds a prefs table with exactly our
// columns; a database of anything else is foreign and is not written into.
bool IsOurs(sqlite3* pDb) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(pDb, "SELECT count(*), sum(name = 'prefs') FROM sqlite_master WHERE type = 'table'", -1,
                           &st, nullptr) != SQLITE_OK)
        return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW;
    const int tables = ok ? sqlite3_column_int(st, 0) : 0;
    const int prefs = ok ? sqlite3_column_int(st, 1) : 0;
    sqlite3_finalize(st);
    if (!ok) return false;
    if (tables == 0) return true;
    if (prefs != 1) return false;
    if (sqlite3_prepare_v2(pDb, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &st, nullptr) !=
        SQLITE_OK)
        return false;
    std::string columns;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        columns += std::string(name ? name : "") + ",";
    }
    sqlite3_finalize(st);
    return columns == "key,kind,value,";
}

sqlite3* OpenDb(const std::string& pPath, std::map<std::string, Value>& pValues) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(pPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    std::map<std::string, Value> values;
    // Nothing is changed in a file before it is known to be ours. A commit is on disk when it
    // returns: rollback journal, full sync.
    const bool ok = IntegrityOk(db) && IsOurs(db) && Exec(db, "PRAGMA journal_mode=DELETE") &&
                    Exec(db, "PRAGMA synchronous=FULL") && Exec(db, SCHEMA) && LoadAll(db, values);
    if (!ok) {
        sqlite3_close(db);
        return nullptr;
    }
    pValues = std::move(values);
    return db;
}

// Moves the file and any journal of it out of the way under one new name.
std::string MoveAside(const std::string& pPath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside;
    for (int n = 0;; ++n) {
        aside = pPath + ".damaged-" + std::to_string(std::time(nullptr)) + (n ? "-" + std::to_string(n) : "");
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(pPath, aside, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (fs::exists(pPath + suffix, ec)) fs::rename(pPath + suffix, aside + suffix, ec);
    return aside;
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

bool Preferences::Open(const std::string& pDirectory) {
    Close();
    PrefState& s = State();
    std::error_code ec;
    std::filesystem::create_directories(pDirectory, ec);
    s.Path = (std::filesystem::path(pDirectory) / "prefs.sqlite3").string();
    std::map<std::string, Value> values;
    s.Db = OpenDb(s.Path, values);
    if (!s.Db && std::filesystem::exists(s.Path)) {
        const std::string aside = MoveAside(s.Path);
        Log::Warning("Preferences: " + s.Path + " is damaged or not a preference store; moved aside to " + aside +
                     ", starting a fresh store");
        s.Db = OpenDb(s.Path, values);
    }
    if (!s.Db) {
        Log::Error("Preferences: cannot create " + s.Path + "; settings live in memory only");
        return false;
    }
    // What was written or deleted before Open wins (in memory and in the next Save) over the file.
    if (s.DeletedAll) values.clear();
    for (const std::string& k : s.Deleted) values.erase(k);
    for (auto& [k, v] : s.Values) values[k] = v;
    s.Values = std::move(values);
    return true;
}

void Preferences::Close() {
    PrefState& s = State();
    if (s.Db) sqlite3_close(s.Db);
    s.Db = nullptr;
}

bool Preferences::IsOpen() { return State().Db != nullptr; }
std::string Preferences::FilePath() { return State().Path; }

bool Preferences::HasKey(const std::string& pKey) { return State().Values.count(pKey) > 0; }

Preferences::Kind Preferences::KindOf(const std::string& pKey) {
    auto it = State().Values.find(pKey);
    if (it == State().Values.end()) return Kind::None;
    switch (it->second.index()) {
        case 0: return Kind::Int;
        case 1: return Kind::Float;
        default: return Kind::String;
    }
}

// The stored value when the key holds one of type T; a value of another type reads as missing.
template <typename T>
static T GetAs(const std::string& pKey, const T& pDefault) {
    auto it = State().Values.find(pKey);
    if (it == State().Values.end()) return pDefault;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return pDefault;
}

int Preferences::GetInt(const std::string& pKey, int pDefault) { return GetAs(pKey, pDefault); }
float Preferences::GetFloat(const std::string& pKey, float pDefault) { return GetAs(pKey, pDefault); }
std::string Preferences::GetString(const std::string& pKey, const std::string& pDefault) {
    return GetAs(pKey, pDefault);
}

static void Put(const std::string& pKey, Value pValue) {
    PrefState& s = State();
    s.Values[pKey] = std::move(pValue);
    s.Dirty.insert(pKey);
    s.Deleted.erase(pKey);
}

void Preferences::SetInt(const std::string& pKey, int pValue) { Put(pKey, pValue); }
void Preferences::SetFloat(const std::string& pKey, float pValue) { Put(pKey, pValue); }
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

bool Preferences::Save() {
    PrefState& s = State();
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
        if (const int* i = std::get_if<int>(&v)) {
            sqlite3_bind_text(up, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int64(up, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            sqlite3_bind_text(up, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_double(up, 3, static_cast<double>(*f));
        } else {
            sqlite3_bind_text(up, 2, "string", -1, SQLITE_STATIC);
            sqlite3_bind_text(up, 3, std::get<std::string>(v).c_str(), -1, SQLITE_TRANSIENT);
        }
        ok = BindAndStep(up);
    }
    sqlite3_finalize(up);
    sqlite3_finalize(del);
    if (ok) ok = Exec(s.Db, "COMMIT");
    if (!ok) {
        Log::Error(std::string("Preferences: saving to ") + s.Path + " failed: " + sqlite3_errmsg(s.Db));
        Exec(s.Db, "ROLLBACK");
        return false;
    }
    ForgetPendingChanges(s);
    return true;
}

void Preferences::ResetMemory() {
    Close();
    PrefState& s = State();
    s.Values.clear();
    ForgetPendingChanges(s);
    s.Path.clear();
}

}  // namespace eng
