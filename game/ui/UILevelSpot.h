#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

// One level of the main panel's group of five.
class UILevelSpot : public eng::Component {
public:
    void Init(int pLevel, bool pFinished, bool pCurrent);

    eng::Ref<eng::Text> mTxtLevel;
    eng::Ref<eng::GameObject> mGoFinish;
    eng::Ref<eng::GameObject> mGoCurrent;
};

}  // namespace game
