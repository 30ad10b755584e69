/*
 * Reads and writes the two reading choices in the saved data and passes them to the engine. Saved
 * values are checked against the fixed lists on the way out, so an unknown one falls back to the
 * device's language or to 100 percent. A new text size takes effect in its setter, while a new
 * language is only saved and reaches the device at the next Apply.
 */
#include "game/ui/ReadingSettings.h"

#include <algorithm>
#include <iterator>

#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/DataManager.h"
#include "game/ui/LanguageConfig.h"

namespace game {

namespace {

int IndexOf(const std::string& pCode) {
    for (size_t i = 0; i < std::size(ReadingSettings::LANGUAGES); ++i)
        if (pCode == ReadingSettings::LANGUAGES[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

void ReadingSettings::Apply() {
    const std::string chosen = DataManager::Instance()->GetStr(DataKey::Language, "");
    // Without a listed choice the device keeps its own language code.
    if (IndexOf(chosen) >= 0) eng::Device::SetLanguageCode(chosen);
    eng::Canvas::SetTextScale(static_cast<float>(TextSize()) / 100.0f);
}

int ReadingSettings::TextSize() {
    const int saved = DataManager::Instance()->GetInt(DataKey::TextSize, 100);
    for (int size : TEXT_SIZES)
        if (size == saved) return saved;
    return 100;
}

void ReadingSettings::SetTextSize(int pPercent) {
    DataManager::Instance()->SetInt(DataKey::TextSize, pPercent);
    // Goes through TextSize rather than pPercent, so the scale follows the same list check as in
    // Apply: 125 gives 1.25, an unlisted number 1.0.
    eng::Canvas::SetTextScale(static_cast<float>(TextSize()) / 100.0f);
}

std::string ReadingSettings::Language() {
    const std::string chosen = DataManager::Instance()->GetStr(DataKey::Language, "");
    if (IndexOf(chosen) >= 0) return chosen;
    // The device's, by the same rule the language table uses (Chinese 0, Japanese 2, else English).
    return LANGUAGES[std::clamp(LanguageConfig::IndexForSystemLanguage(eng::Device::GetSystemLanguage()), 0, 2)];
}

void ReadingSettings::SetLanguage(const std::string& pCode) {
    if (IndexOf(pCode) >= 0) DataManager::Instance()->SetStr(DataKey::Language, pCode);
}

int ReadingSettings::NextTextSize(int pPercent) {
    for (size_t i = 0; i < std::size(TEXT_SIZES); ++i)
        if (TEXT_SIZES[i] == pPercent) return TEXT_SIZES[(i + 1) % std::size(TEXT_SIZES)];
    return TEXT_SIZES[0];
}

std::string ReadingSettings::NextLanguage(const std::string& pCode) {
    const int at = IndexOf(pCode);
    // "ja" is at 2, and (2 + 1) % 3 wraps to "zh"; an unknown code gives -1, so the sum is 0 and
    // the round starts at "zh" too.
    return LANGUAGES[(static_cast<size_t>(at + 1)) % std::size(LANGUAGES)];
}

const char* ReadingSettings::LanguageName(const std::string& pCode) {
    switch (IndexOf(pCode)) {
        case 0: return "中文";
        case 2: return "日本語";
        default: return "English";
    }
}

}  // namespace game
