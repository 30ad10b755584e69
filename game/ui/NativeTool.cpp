/*
 * Turns a vibration type and strength into a duration and sends it to the plug-in object.
 */
#include "game/ui/NativeTool.h"

#include "platform/NativePlugin.h"

namespace game {

std::int32_t NativeTool::ShakeDuration(VibrateType pType, float pIntensity) {
    const auto type = static_cast<std::int32_t>(pType);
    // Type value 2 at intensity 1 gives 30 + 80 = 110. Only the first part scales with intensity,
    // so at 0 it still gives 80.
    return static_cast<std::int32_t>(static_cast<float>(type + 1) * pIntensity * 10.0f) + type * type * 20;
}

platform::NativePlugin* NativeTool::Plugin() {
    // A null result is not remembered: the next call asks again.
    if (!mInstance) mInstance = javaObj.CallStaticObject("GetInstance");
    return mInstance;
}

void NativeTool::Shake(VibrateType pType, float pIntensity) {
    if (platform::NativePlugin* plugin = Plugin())
        plugin->Shake(static_cast<std::int64_t>(ShakeDuration(pType, pIntensity)));
}

}  // namespace game
