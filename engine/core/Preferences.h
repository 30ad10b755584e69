#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A typed key-value store (int, float, string). Reads and writes work in memory at once; Save
// commits every change to DATA_DIR/prefs.sqlite3 in one transaction (write-ahead log), so a Save
// that returned survives the process being killed. Without Open the store lives in memory only.
class Preferences {
public:
    enum class Kind { None, Int, Float, String };
    // How the last Open went. Only Opened keeps a file; every other answer leaves the store in
    // memory, and the file (if any) exactly as it was.
    enum class OpenResult {
        Closed,    // never opened, or closed
        Opened,
        Busy,      // another process holds pDirectory's lock file (another copy of the program)
        Locked,    // another program kept the store itself locked beyond the busy timeout
        Unusable,  // the folder or the file cannot be used (OpenError() says why)
    };

    // Opens (or creates) the store in pDirectory and holds the folder's lock file
    // (pDirectory/prefs.lock) until Close, so two processes never share one store. A damaged or
    // foreign file is moved aside with a warning and a fresh store starts; a busy or locked store
    // is never taken for a damaged one. False when no store was opened (see LastOpen()).
    static bool Open(const std::string& pDirectory);
    static OpenResult LastOpen();
    // One line on why the last Open failed (empty after a success).
    static const std::string& OpenError();
    static void Close();
    static bool IsOpen();
    static std::string FilePath();

    static bool HasKey(const std::string& pKey);
    // Every key in memory, in sorted order.
    static std::vector<std::string> Keys();
    static Kind KindOf(const std::string& pKey);
    // A value stored with another kind is read when it converts without loss (float 6.0 and
    // text "6" read as the int 6; the int 6 reads as the text "6"). Otherwise the default comes
    // back, the stored value stays as it is, and one warning per key names it.
    static int GetInt(const std::string& pKey, int pDefault = 0);
    static float GetFloat(const std::string& pKey, float pDefault = 0.0f);
    static std::string GetString(const std::string& pKey, const std::string& pDefault = "");
    static void SetInt(const std::string& pKey, int pValue);
    static void SetFloat(const std::string& pKey, float pValue);
    static void SetString(const std::string& pKey, const std::string& pValue);
    static void DeleteKey(const std::string& pKey);
    static void DeleteAll();
    // Commits the changes made since the last Save; false when it failed, and then the changes
    // stay in memory for the next Save. The first failure says "progress is not being saved" in
    // an error line; the first Save that works again says so. A full disk is tried once more after
    // a checkpoint, which lets the write-ahead log reuse the space it holds. Inside a batch it only
    // asks for the commit, which the batch's end makes.
    static bool Save();
    // The last Save failed (what the player must be told), and why.
    static bool SavesFailing();
    static const std::string& SaveError();
    // How many Saves have reached the file in this run: a change made before this count grew is
    // on disk.
    static std::uint64_t Commits();

    // Saves asked for between BeginBatch and the matching EndBatch (batches nest) become one
    // commit at the outermost EndBatch: code that saves several times in a row, each step on its
    // own, costs one write. EndBatch answers as Save does (true when nothing was asked for). A
    // batch lasts one call of the code it wraps, so every Save has reached the disk before that
    // code returns to the frame.
    static void BeginBatch();
    static bool EndBatch();

    // Drops everything in memory without touching the file (tests).
    static void ResetMemory();
};

}  // namespace eng
