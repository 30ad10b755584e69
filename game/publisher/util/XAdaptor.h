#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIRect.h"

namespace game {

// Lowers the top edge of a screen element on tall phone screens (the notch).
class XAdaptor : public eng::Component {
public:
    float OffsetY = 65.0f;
    eng::Ref<eng::UIRect> mRect;

    void Awake() override;

    static bool IsIphoneX();
    // The rule on given device facts.
    static bool IsIphoneX(const std::string& pModel, int pScreenWidth, int pScreenHeight);
};

}  // namespace game
