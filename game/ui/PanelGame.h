#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace game {

class UISlicedBar;

// The in-level panel: army numbers and their ratio, both base bars, the fight button, the stuck
// tip with its own fight button and the pause button.
class PanelGame : public BasePanel {
public:
    void Awake() override;
    void OnOpen() override;
    // Whichever fight button is shown.
    eng::Button* MainButton() const override;

    void SetArmy(int pFriendArmy, int pEnemyArmy);
    void ShowFightBtn(bool pShow);
    void ShowStuckTip(bool pShow);
    void ShowFriendHpBar(bool pShow);
    void ShowEnemyHpBar(bool pShow);
    void UpdateFriendHpBar(float pVal);
    void UpdateEnemyHpBar(float pVal);
    void OnClickFight();
    void OnClickPause();
    // The fight button that is shown (the panel's own or the stuck tip's), or null.
    eng::Button* ShownFightButton() const;
    bool IsStuckTipShown() const;

    std::function<void()> DelFight;
    eng::Ref<eng::Image> mImgArmyRatio;
    eng::Ref<eng::Text> mTxtFriendArmy;
    eng::Ref<eng::Text> mTxtEnemyArmy;
    eng::Ref<UISlicedBar> mBarFriendBaseHp;
    eng::Ref<UISlicedBar> mBarEnemyBaseHp;
    eng::Ref<eng::GameObject> mGobStuck;
    eng::Ref<eng::Button> mBtnFight;
    eng::Ref<eng::Button> mBtnFight2;
    eng::Ref<eng::Button> mBtnPause;
};

}  // namespace game
