/*
 * Forwards the publisher layer's device questions to the engine without keeping any state. Opening
 * a link is the one call with an extra step, since two link schemes are registered first.
 */
#include "game/publisher/util/ZelkoDevice.h"

#include "engine/device/Device.h"

namespace game {

bool ZelkoDevice::IsNetworkReachable() {
    return eng::Device::InternetReachability() != eng::NetworkReachability::NotReachable;
}

std::string ZelkoDevice::SystemLanguageName() {
    return eng::Device::LanguageName(eng::Device::GetSystemLanguage());
}

std::string ZelkoDevice::DeviceModel() { return eng::Device::DeviceModel(); }

int ZelkoDevice::ScreenWidth() { return eng::Device::ScreenWidth(); }

int ZelkoDevice::ScreenHeight() { return eng::Device::ScreenHeight(); }

void ZelkoDevice::OpenURL(const std::string& pUrl) {
    // The deep links of the configured player-group and store review pages.
    for (const char* scheme : {"mqqapi", "itms-apps"}) {
        // Searching backwards from position 0 can match only at the very start, so a scheme name
        // further inside a link does not count.
        if (pUrl.rfind(std::string(scheme) + "://", 0) == 0) eng::Device::AddDeepLinkScheme(scheme);
    }
    eng::Device::OpenURL(pUrl);
}

}  // namespace game
