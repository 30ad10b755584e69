#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/ui/VibrateType.h"
#include "platform/NativeClass.h"

namespace platform {
class NativePlugin;
}

namespace game {

// The game's side of the native phone plug-in: turns a vibration request into a duration and hands
// links to the share call. Both reach one plug-in object, obtained on first need and kept.
class NativeTool {
public:
    // (type + 1) x intensity x 10, truncated, plus type x type x 20; in milliseconds.
    static std::int32_t ShakeDuration(VibrateType pType, float pIntensity);
    static void Shake(VibrateType pType, float pIntensity);

    // Hands pUrl to the plug-in's share call (the title is not passed on) and reports success at
    // once, whatever the player does with the share sheet.
    static void Share(const std::string& pTitle, const std::string& pUrl, std::function<void(bool)> pResultDel);
    static inline std::function<void(bool)> mShareResultDel;

    static inline const platform::NativeClass javaObj{"zid.uzarodirez.OvozavEzaz"};
    // What javaObj's static "GetInstance" returned; null until first needed (or when the platform
    // has no such class, in which case vibration and share do nothing).
    static inline platform::NativePlugin* mInstance = nullptr;

private:
    static platform::NativePlugin* Plugin();
};

}  // namespace game
