/*
 * Moves the top edge of the object's UIRect down once, on Awake, when the device counts as a
 * notched phone. The model name decides where it can; otherwise the screen's height-to-width ratio
 * does.
 */
#include "game/publisher/util/XAdaptor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "game/publisher/util/ZelkoText.h"

namespace game {

void XAdaptor::Awake() {
    mRect = GetComponent<eng::UIRect>();
    eng::UIRect* rect = mRect.Get();
    if (!rect) return;
    if (IsIphoneX()) rect->SetOffsetMax(glm::vec2(rect->GetOffsetMax().x, -OffsetY));
}

bool XAdaptor::IsIphoneX() {
    return IsIphoneX(eng::Device::DeviceModel(), eng::Device::ScreenWidth(), eng::Device::ScreenHeight());
}

bool XAdaptor::IsIphoneX(const std::string& pModel, int pScreenWidth, int pScreenHeight) {
    const std::string marker = "iPhone";
    // Reads the two numbers of a model name: "iPhone10,3" becomes "10,3", so major is 10 and minor
    // is 3. A name that does not parse falls through to the ratio test.
    if (pModel.find(marker) != std::string::npos) {
        std::string rest = pModel;
        for (size_t at; (at = rest.find(marker)) != std::string::npos;) rest.erase(at, marker.size());
        const size_t comma = rest.find(',');
        int major = 0;
        int minor = 0;
        if (comma != std::string::npos) {
            const size_t next = rest.find(',', comma + 1);
            const std::string second = rest.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
            if (ZelkoText::ParseInt(rest.substr(0, comma), major) && ZelkoText::ParseInt(second, minor)) {
                if (major == 12) return minor != 8;
                // Other models with major 10 or below are not rejected here; the screen ratio
                // still decides for them.
                if (major == 10 && (minor == 3 || minor == 6)) return true;
                if (major > 10 && major != 12) return true;
            }
        }
    }
    if (pScreenWidth == 0) return false;
    const double ratio = static_cast<double>(pScreenHeight) / static_cast<double>(pScreenWidth);
    // Expects portrait sizes: 1125 x 2436 gives 2.1653 and passes, while 1080 x 2400 gives 2.2222
    // and fails.
    return std::fabs(ratio - 2.1653333) <= 0.01;
}

}  // namespace game
