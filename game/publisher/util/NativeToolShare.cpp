// The share half of NativeTool (the vibration half lives with the audio service).
#include "game/ui/NativeTool.h"
#include "platform/NativePlugin.h"

namespace game {

void NativeTool::Share(const std::string& /*pTitle*/, const std::string& pUrl, std::function<void(bool)> pResultDel) {
    mShareResultDel = std::move(pResultDel);
    if (platform::NativePlugin* plugin = Plugin()) plugin->Share(pUrl);
    if (mShareResultDel) mShareResultDel(true);
}

}  // namespace game
