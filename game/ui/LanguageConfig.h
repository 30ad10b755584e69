#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/Device.h"
#include "game/foundation/ConfigBase.h"
#include "game/ui/LanguageItem.h"
#include "game/ui/LanguageType.h"

namespace game {

// The language table: interface texts in Chinese, English and Japanese.
class LanguageConfig : public ConfigBase<LanguageConfig> {
public:
    // The language position to use now: DebugLang when IsDebug, otherwise from the device.
    int LangIndex() const;
    // The text of pKey in the current language; the key itself when the table lacks it.
    std::string GetLang(const std::string& pKey) const;

    // Any Chinese gives 0, Japanese 2, every other language 1.
    static int IndexForSystemLanguage(eng::SystemLanguage pLanguage);

    static std::shared_ptr<LanguageConfig> FromJson(const nlohmann::json& pJson, std::string& pError);

    bool IsDebug = false;
    LanguageType DebugLang = LanguageType::English;
    std::vector<LanguageItem> Items;
};

}  // namespace game
