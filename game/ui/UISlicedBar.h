#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class UIRect;
}

namespace game {

// A bar that fills by stretching its filled part across the background's width.
class UISlicedBar : public eng::Component {
public:
    void Awake() override;

    // 0 to 1; values outside are clamped.
    float Val() const;
    void SetVal(float pVal);

    eng::Ref<eng::UIRect> mRectBar;
    eng::Ref<eng::UIRect> mRectBG;
    float mTotalLength = 0.0f;
};

}  // namespace game
