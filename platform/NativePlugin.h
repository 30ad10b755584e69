#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Stand-in for the application's native phone plug-in: vibration and share. Desktop machines
// have no vibrator, so each vibration request is recorded and logged instead.
class NativePlugin {
public:
    // The name its class answers to (see NativeClass).
    static constexpr const char* CLASS_NAME = "zid.uzarodirez.OvozavEzaz";

    static NativePlugin& GetInstance();

    // Vibrates for pDurationMs milliseconds (recorded; a negative duration is recorded as asked).
    void Shake(std::int64_t pDurationMs);
    // Hands the link to the player: kept as the clipboard text and passed to the clipboard sink
    // (the window puts it on the system clipboard).
    void Share(const std::string& pLink);

    const std::vector<std::int64_t>& ShakeRequests() const { return mShakeRequests; }
    const std::string& Clipboard() const { return mClipboard; }
    int ShareCount() const { return mShareCount; }

    // Set by the window front-end; empty headless.
    void SetClipboardSink(std::function<void(const std::string&)> pSink) { mClipboardSink = std::move(pSink); }

    // Forgets recorded requests (tests).
    void Clear();

private:
    NativePlugin() = default;
    std::vector<std::int64_t> mShakeRequests;
    std::string mClipboard;
    int mShareCount = 0;
    std::function<void(const std::string&)> mClipboardSink;
};

}  // namespace platform
