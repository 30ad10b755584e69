#pragma once
#include "engine/core/Component.h"

namespace game {

// The colour-vision-safe palette, a saved setting: the enemy army, its bar, numbers and badges
// show in orange instead of red, so they stay apart from the blue army and from the grass in
// every colour vision. It applies to the picture at once.
class SafeColours {
public:
    static bool IsOn();
    static void Set(bool pOn);
    // At a scene load: the saved choice.
    static void Apply();
};

// On the settings panel's switch for it: shows the saved choice when the panel opens and keeps
// every flip.
class SafeColoursToggle : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    int mListener = 0;
};

}  // namespace game
