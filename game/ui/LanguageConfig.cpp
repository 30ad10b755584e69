/*
 * Turns the language table's JSON into entries and answers text lookups by key. FromJson checks
 * the document field by field and stops at the first fault with pError set and null returned, so a
 * caller gets a whole table or nothing. At run time GetLang finds the entry and takes the text at
 * the position LangIndex gives.
 */
#include "game/ui/LanguageConfig.h"

#include <algorithm>

#include "engine/core/PrintableText.h"

namespace game {

int LanguageConfig::IndexForSystemLanguage(eng::SystemLanguage pLanguage) {
    switch (pLanguage) {
        case eng::SystemLanguage::Chinese:
        case eng::SystemLanguage::ChineseSimplified:
        case eng::SystemLanguage::ChineseTraditional: return static_cast<int>(LanguageType::Chinese);
        case eng::SystemLanguage::Japanese: return static_cast<int>(LanguageType::Japanese);
        default: return static_cast<int>(LanguageType::English);
    }
}

int LanguageConfig::LangIndex() const {
    if (IsDebug) return static_cast<int>(DebugLang);
    return IndexForSystemLanguage(eng::Device::GetSystemLanguage());
}

// The search runs from the front, so the first of several entries with the same Key wins.
std::string LanguageConfig::GetLang(const std::string& pKey) const {
    for (const LanguageItem& item : Items) {
        if (item.Key != pKey) continue;
        // An entry without texts shows its key, like a missing one.
        if (item.LangStr.empty()) return pKey;
        // A list too short for the language gives its last text: Japanese, 2, with two texts reads
        // position 1, the English one.
        const size_t index = std::min(static_cast<size_t>(std::max(LangIndex(), 0)), item.LangStr.size() - 1);
        return item.LangStr[index];
    }
    return pKey;
}

std::shared_ptr<LanguageConfig> LanguageConfig::FromJson(const nlohmann::json& pJson, std::string& pError) {
    if (!pJson.is_object()) {
        pError = "the file must hold an object";
        return nullptr;
    }
    for (auto it = pJson.begin(); it != pJson.end(); ++it)
        if (it.key() != "IsDebug" && it.key() != "DebugLang" && it.key() != "Items") {
            // A misspelt name would otherwise be ignored without a word.
            pError = eng::PrintableText(it.key()) + ": is not a known field";
            return nullptr;
        }
    // IsDebug and DebugLang may be left out and then keep their defaults; Items is required but
    // may be empty.
    auto config = std::make_shared<LanguageConfig>();
    if (pJson.contains("IsDebug")) {
        if (!pJson["IsDebug"].is_boolean()) {
            pError = "IsDebug: must be true or false";
            return nullptr;
        }
        config->IsDebug = pJson["IsDebug"].get<bool>();
    }
    if (pJson.contains("DebugLang")) {
        const nlohmann::json& lang = pJson["DebugLang"];
        static const char* NAMES[] = {"Chinese", "English", "Japanese"};
        // -1 stands for every unusable value, so a wrong type, an unknown name and a number out of
        // range share the one error below.
        int index = -1;
        // Read wide: a number past 32 bits must not wrap into the range.
        if (lang.is_number_unsigned()) {
            // Compared at 64 bits, 4294967296 gives -1; cut to 32 bits first, it would become 0
            // and pass as Chinese.
            const unsigned long long n = lang.get<unsigned long long>();
            index = n <= 2 ? static_cast<int>(n) : -1;
        } else if (lang.is_number_integer()) {
            // The parser stores non-negative whole numbers as unsigned, so parsed values that get
            // here are negative.
            const long long n = lang.get<long long>();
            index = n >= 0 && n <= 2 ? static_cast<int>(n) : -1;
        } else if (lang.is_string()) {
            // Names must match exactly, case included: "english" leaves index at -1.
            for (int i = 0; i < 3; ++i)
                if (lang.get<std::string>() == NAMES[i]) index = i;
        }
        if (index < 0 || index > 2) {
            pError = "DebugLang: must be Chinese, English or Japanese (0 to 2)";
            return nullptr;
        }
        config->DebugLang = static_cast<LanguageType>(index);
    }
    if (!pJson.contains("Items") || !pJson["Items"].is_array()) {
        pError = "Items: missing or not a list";
        return nullptr;
    }
    const nlohmann::json& items = pJson["Items"];
    for (size_t i = 0; i < items.size(); ++i) {
        const nlohmann::json& item = items[i];
        const std::string where = "Items[" + std::to_string(i) + "]";
        if (!item.is_object() || !item.contains("Key") || !item["Key"].is_string()) {
            pError = where + ".Key: missing or not a text";
            return nullptr;
        }
        if (!item.contains("LangStr") || !item["LangStr"].is_array()) {
            pError = where + ".LangStr: missing or not a list";
            return nullptr;
        }
        // The number of texts is not checked, because GetLang copes with a short or empty list.
        LanguageItem entry;
        entry.Key = item["Key"].get<std::string>();
        for (size_t k = 0; k < item["LangStr"].size(); ++k) {
            if (!item["LangStr"][k].is_string()) {
                pError = where + ".LangStr[" + std::to_string(k) + "]: not a text";
                return nullptr;
            }
            entry.LangStr.push_back(item["LangStr"][k].get<std::string>());
        }
        config->Items.push_back(std::move(entry));
    }
    return config;
}

}  // namespace game
