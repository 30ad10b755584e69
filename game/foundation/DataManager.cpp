/*
 * Maps typed reads and writes onto the preference store, which is asked afresh on each call;
 * nothing is cached here. Booleans are kept as integers, while 64-bit numbers and lists are kept
 * as text, so their getters parse what their setters format. A getter and setter pair must
 * therefore change together.
 */
#include "game/foundation/DataManager.h"

#include <charconv>

#include "engine/core/Preferences.h"

namespace game {

std::string DataManager::GetStr(const Key& pKey, const std::string& pDefault) const {
    return eng::Preferences::GetString(pKey.Text(), pDefault);
}

void DataManager::SetStr(const Key& pKey, const std::string& pStoredStr) {
    eng::Preferences::SetString(pKey.Text(), pStoredStr);
}

int DataManager::GetInt(const Key& pKey, int pDefault) const { return eng::Preferences::GetInt(pKey.Text(), pDefault); }

void DataManager::SetInt(const Key& pKey, int pStoredInt) { eng::Preferences::SetInt(pKey.Text(), pStoredInt); }

float DataManager::GetFloat(const Key& pKey) const { return eng::Preferences::GetFloat(pKey.Text(), 0.0f); }

void DataManager::SetFloat(const Key& pKey, float pValue) { eng::Preferences::SetFloat(pKey.Text(), pValue); }

bool DataManager::GetBool(const Key& pKey) const { return eng::Preferences::GetInt(pKey.Text(), 0) == 1; }

void DataManager::SetBool(const Key& pKey, bool pValue) { eng::Preferences::SetInt(pKey.Text(), pValue ? 1 : 0); }

std::int64_t DataManager::GetLong(const Key& pKey, std::int64_t pDefault) const {
    const std::string text = eng::Preferences::GetString(pKey.Text(), std::to_string(pDefault));
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that does not fit, so "12abc" gives 12 with stop short
    // of the end; the second test below refuses it. A number past 64 bits sets error instead.
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc() || stop != end) return pDefault;
    return value;
}

void DataManager::SetLong(const Key& pKey, std::int64_t pStoredLong) {
    eng::Preferences::SetString(pKey.Text(), std::to_string(pStoredLong));
}

std::vector<std::string> DataManager::GetList(const Key& pKey, const std::string& pDefault) const {
    const std::string text = eng::Preferences::GetString(pKey.Text(), pDefault);
    std::vector<std::string> out;
    // Without this an empty text would come back as one empty element.
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            // The last piece has no comma after it. Empty pieces are kept: "a,,b" gives "a", "",
            // "b", and "a," gives "a", "".
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

void DataManager::SetList(const Key& pKey, const std::vector<std::string>& pList) {
    std::string text;
    // A list holding just one empty string is written as the empty text, so it reads back as an
    // empty list.
    for (size_t i = 0; i < pList.size(); ++i) {
        if (i > 0) text += ',';
        text += pList[i];
    }
    eng::Preferences::SetString(pKey.Text(), text);
}

}  // namespace game
