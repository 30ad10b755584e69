/*
 * Puts a level number and two point totals into translated lines, each built by Format.
 */
#include "game/ui/UIResultSummary.h"

#include "engine/ui/Text.h"
#include "game/ui/LanguageConfig.h"

namespace game {

std::string UIResultSummary::Format(const std::string& pKey, int pNumber) {
    const LanguageConfig* config = LanguageConfig::Instance();
    // Without a language table the key stands in for the text, giving "FriendPoints 12".
    std::string text = config ? config->GetLang(pKey) : pKey;
    const std::string number = std::to_string(pNumber);
    const size_t at = text.find("{0}");
    // A translation without the place still says its words; the number follows them.
    if (at == std::string::npos) return text + " " + number;
    // The 3 is the length of "{0}": "Level {0} cleared" with 7 becomes "Level 7 cleared".
    return text.replace(at, 3, number);
}

void UIResultSummary::Show(int pLevel, int pFriendPoints, int pEnemyPoints) {
    if (eng::Text* t = mTxtLevel.Get()) t->SetText(Format(mLevelKey, pLevel));
    if (eng::Text* t = mTxtFriendPoints.Get()) t->SetText(Format(FRIEND_KEY, pFriendPoints));
    if (eng::Text* t = mTxtEnemyPoints.Get()) t->SetText(Format(ENEMY_KEY, pEnemyPoints));
}

}  // namespace game
