#pragma once
#include "engine/core/Component.h"

namespace eng {

// The ears of the scene. Its static pause and volume are the global ones of AudioSystem.
class AudioListener : public Component {
public:
    static bool GetPause();
    static void SetPause(bool pPaused);
    static float GetVolume();
    static void SetVolume(float pVolume);
};

}  // namespace eng
