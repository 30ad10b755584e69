/*
 * Fills one level marker: its number as text, and a finished and a current sign switched
 * independently; unset references are skipped.
 */
#include "game/ui/UILevelSpot.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void UILevelSpot::Init(int pLevel, bool pFinished, bool pCurrent) {
    if (eng::Text* text = mTxtLevel.Get()) text->SetText(std::to_string(pLevel));
    if (eng::GameObject* finish = mGoFinish.Get()) finish->SetActive(pFinished);
    if (eng::GameObject* current = mGoCurrent.Get()) current->SetActive(pCurrent);
}

}  // namespace game
