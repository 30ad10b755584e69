#pragma once
#include <string>

namespace game {

// The player's language and text size, kept in the saved data. The language reaches the game as
// the device's language, so the localisation rules stay as they are; texts take it when they are
// made, from the next scene load. The text size applies at once.
class ReadingSettings {
public:
    static constexpr int TEXT_SIZES[] = {100, 125, 150};
    static constexpr const char* LANGUAGES[] = {"zh", "en", "ja"};

    // At a scene load: the saved language as the device's (when one was chosen), the saved size.
    static void Apply();
    // The saved text size in percent (100 when none or an unknown one is saved).
    static int TextSize();
    static void SetTextSize(int pPercent);
    // The language in use as one of LANGUAGES (chosen, else the device's).
    static std::string Language();
    static void SetLanguage(const std::string& pCode);
    // The next choice round the list.
    static int NextTextSize(int pPercent);
    static std::string NextLanguage(const std::string& pCode);
    // A language's own name ("中文", "English", "日本語").
    static const char* LanguageName(const std::string& pCode);
};

}  // namespace game
