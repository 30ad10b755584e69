#pragma once
#include <cstdint>

#include "game/ui/VibrateType.h"

namespace platform {
class NativePlugin;
}

namespace game {

// The game's side of the native phone plug-in: turns a vibration request into a duration.
class NativeTool {
public:
    // (type + 1) x intensity x 10, truncated, plus type x type x 20; in milliseconds.
    static std::int32_t ShakeDuration(VibrateType pType, float pIntensity);
    static void Shake(VibrateType pType, float pIntensity);

private:
    static platform::NativePlugin* Plugin();
    static inline platform::NativePlugin* sPlugin = nullptr;
};

}  // namespace game
