#include "game/content/SafeColours.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Palette.h"
#include "game/content/BattleTemplates.h"
#include "game/foundation/DataManager.h"
#include "game/ui/UIToggleSwap.h"

namespace game {

namespace {

using eng::Color;

// Orange of the colour-blind-safe sets, in the shades the red ones had.
const std::vector<std::pair<Color, Color>>& Swaps() {
    static const std::vector<std::pair<Color, Color>> sSwaps = {
        {BattleTemplates::ArmyColor(false), Color::Rgb(232, 140, 0)},   // the soldiers, their bursts
        {BattleTemplates::EnemyBadgeColor(), Color::Rgb(112, 56, 0)},   // their grade badges
        {Color::Rgb(220, 70, 60), Color::Rgb(232, 140, 0)},             // the ratio bar, the base's bar
        {Color::Rgb(255, 130, 120), Color::Rgb(255, 190, 80)},          // the army number
        {Color::Rgb(255, 140, 130), Color::Rgb(255, 190, 80)},          // the result's points
    };
    return sSwaps;
}

}  // namespace

bool SafeColours::IsOn() { return DataManager::Instance()->GetBool(DataKey::SafeColours); }

void SafeColours::Set(bool pOn) {
    DataManager::Instance()->SetBool(DataKey::SafeColours, pOn);
    Apply();
}

void SafeColours::Apply() { eng::Palette::SetSwaps(IsOn() ? Swaps() : std::vector<std::pair<Color, Color>>{}); }

void SafeColoursToggle::OnEnable() {
    UIToggleSwap* toggle = GetGameObject().GetComponent<UIToggleSwap>();
    if (!toggle) return;
    toggle->SetIsOn(SafeColours::IsOn());
    mListener = toggle->OnSwitch.AddListener([](bool pOn) { SafeColours::Set(pOn); });
}

void SafeColoursToggle::OnDisable() {
    if (UIToggleSwap* toggle = GetGameObject().GetComponent<UIToggleSwap>()) toggle->OnSwitch.RemoveListener(mListener);
    mListener = 0;
}

}  // namespace game
