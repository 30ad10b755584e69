/*
 * Looks up Key in the language table once, in Awake; without a table the text shows Key itself.
 */
#include "game/ui/LangText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/LanguageConfig.h"

namespace game {

void LangText::Awake() {
    eng::Text* text = GetComponent<eng::Text>();
    if (!text) return;
    LanguageConfig* config = LanguageConfig::Instance();
    text->SetText(config ? config->GetLang(Key) : Key);
}

}  // namespace game
