/*
 * Steps the language and the text size through their lists, one choice a press. No choice is kept
 * here: a press reads the current one from ReadingSettings and saves the next, then Show reads it
 * back for the labels.
 */
#include "game/ui/UIReadingChoices.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/ReadingSettings.h"

namespace game {

void UIReadingChoices::Awake() {
    if (eng::Button* b = mBtnLanguage.Get()) b->AddListener(this, &UIReadingChoices::OnClickLanguage);
    if (eng::Button* b = mBtnTextSize.Get()) b->AddListener(this, &UIReadingChoices::OnClickTextSize);
}

// Fills the labels before any press and again after the component was switched off and on.
void UIReadingChoices::OnEnable() { Show(); }

void UIReadingChoices::OnClickLanguage() {
    ReadingSettings::SetLanguage(ReadingSettings::NextLanguage(ReadingSettings::Language()));
    Show();
}

void UIReadingChoices::OnClickTextSize() {
    ReadingSettings::SetTextSize(ReadingSettings::NextTextSize(ReadingSettings::TextSize()));
    Show();
}

void UIReadingChoices::Show() {
    if (eng::Text* t = mTxtLanguage.Get()) t->SetText(ReadingSettings::LanguageName(ReadingSettings::Language()));
    if (eng::Text* t = mTxtTextSize.Get()) t->SetText(std::to_string(ReadingSettings::TextSize()) + "%");
}

}  // namespace game
