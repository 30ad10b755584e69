#pragma once
#include <cstdint>
#include <string>

namespace eng {

// A typed key-value store (int, float, string). Reads and writes work in memory at once; Save
// commits every change to DATA_DIR/prefs.sqlite3 in one transaction, so a Save that returned is on
// disk. Without Open the store lives in memory only.
class Preferences {
public:
    enum class Kind { None, Int, Float, String };

    // Opens (or creates) the store in pDirectory. A damaged or foreign file is moved aside with a
    // warning and a fresh store starts. False only when no store can be made there.
    static bool Open(const std::string& pDirectory);
    static void Close();
    static bool IsOpen();
    static std::string FilePath();

    static bool HasKey(const std::string& pKey);
    static Kind KindOf(const std::string& pKey);
    static int GetInt(const std::string& pKey, int pDefault = 0);
    static float GetFloat(const std::string& pKey, float pDefault = 0.0f);
    static std::string GetString(const std::string& pKey, const std::string& pDefault = "");
    static void SetInt(const std::string& pKey, int pValue);
    static void SetFloat(const std::string& pKey, float pValue);
    static void SetString(const std::string& pKey, const std::string& pValue);
    static void DeleteKey(const std::string& pKey);
    static void DeleteAll();
    // Commits the changes made since the last Save; false (with an error line) when it failed.
    static bool Save();

    // Drops everything in memory without touching the file (tests).
    static void ResetMemory();
};

}  // namespace eng
