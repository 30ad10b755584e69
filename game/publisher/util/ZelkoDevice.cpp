#include "game/publisher/util/ZelkoDevice.h"

#include "engine/device/Device.h"

namespace game {

bool ZelkoDevice::IsNetworkReachable() { return true; }

std::string ZelkoDevice::SystemLanguageName() { return "English"; }

std::string ZelkoDevice::DeviceModel() { return ""; }

int ZelkoDevice::ScreenWidth() { return 1080; }

int ZelkoDevice::ScreenHeight() { return 1920; }

void ZelkoDevice::OpenURL(const std::string& /*pUrl*/) {}

}  // namespace game
