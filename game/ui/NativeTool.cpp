#include "game/ui/NativeTool.h"

#include "platform/NativePlugin.h"

namespace game {

std::int32_t NativeTool::ShakeDuration(VibrateType pType, float pIntensity) {
    const auto type = static_cast<std::int32_t>(pType);
    return static_cast<std::int32_t>(static_cast<float>(type + 1) * pIntensity * 10.0f) + type * type * 20;
}

platform::NativePlugin* NativeTool::Plugin() {
    // Obtained once and kept for the whole run; the share call uses the same object.
    if (!sPlugin) sPlugin = &platform::NativePlugin::GetInstance();
    return sPlugin;
}

void NativeTool::Shake(VibrateType pType, float pIntensity) {
    Plugin()->Shake(static_cast<std::int64_t>(ShakeDuration(pType, pIntensity)));
}

}  // namespace game
