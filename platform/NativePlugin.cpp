/*
 * Records vibration and share requests in one process-wide instance, built on first use, so they
 * can be read back later.
 */
#include "platform/NativePlugin.h"

#include "engine/core/Log.h"

namespace platform {

NativePlugin& NativePlugin::GetInstance() {
    static NativePlugin sInstance;
    return sInstance;
}

void NativePlugin::Shake(std::int64_t pDurationMs) {
    mShakeRequests.push_back(pDurationMs);
    eng::Log::Info("[NativePlugin] Shake " + std::to_string(pDurationMs) + " ms");
}

void NativePlugin::Share(const std::string& pLink) {
    mClipboard = pLink;
    ++mShareCount;
    // Calling an empty std::function throws, and the sink is empty until one is set.
    if (mClipboardSink) mClipboardSink(pLink);
    eng::Log::Info("[NativePlugin] Share: link copied for the player");
}

// The clipboard sink stays set.
void NativePlugin::Clear() {
    mShakeRequests.clear();
    mClipboard.clear();
    mShareCount = 0;
}

}  // namespace platform
