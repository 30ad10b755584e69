#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/D_MonoSingleton.h"
#include "game/foundation/DataKey.h"
#include "game/foundation/TestData.h"

namespace game {

// The typed front of the engine's preference store for the game's own keys. Every operation acts
// on the store in memory at once; none writes it to disk (GameManager does, see there).
class DataManager : public D_MonoSingleton<DataManager> {
public:
    // A key given as a text or as an enumeration member, which stands for its member name.
    class Key {
    public:
        Key(const char* pText) : mText(pText) {}
        Key(std::string pText) : mText(std::move(pText)) {}
        Key(DataKey pKey) : mText(ToString(pKey)) {}
        Key(TestData pKey) : mText(ToString(pKey)) {}
        const std::string& Text() const { return mText; }

    private:
        std::string mText;
    };

    std::string GetStr(const Key& pKey, const std::string& pDefault) const;
    void SetStr(const Key& pKey, const std::string& pStoredStr);
    int GetInt(const Key& pKey, int pDefault) const;
    void SetInt(const Key& pKey, int pStoredInt);
    // 0 when missing.
    float GetFloat(const Key& pKey) const;
    void SetFloat(const Key& pKey, float pValue);
    // True exactly when the stored integer is 1.
    bool GetBool(const Key& pKey) const;
    void SetBool(const Key& pKey, bool pValue);
    // Stored as decimal text; a text that is not a decimal 64-bit integer reads as pDefault.
    std::int64_t GetLong(const Key& pKey, std::int64_t pDefault) const;
    void SetLong(const Key& pKey, std::int64_t pStoredLong);
    // Stored as the elements joined with ","; an empty text is an empty list, and an element that
    // holds "," does not read back as written.
    std::vector<std::string> GetList(const Key& pKey, const std::string& pDefault) const;
    void SetList(const Key& pKey, const std::vector<std::string>& pList);
};

}  // namespace game
