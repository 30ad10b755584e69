/*
 * Separates the ad manager from the SDK behind it, covering banner, interstitial, video and native
 * ads. Loading takes a callback with a single bool, while showing a video or an interstitial takes
 * a status callback of that format's own type. Showing a banner or native ad takes no callback,
 * and these two formats also have a remove call.
 */
#pragma once
#include <functional>

#include "game/publisher/ads/ZelkoIntersitialStatus.h"
#include "game/publisher/ads/ZelkoVideoStatus.h"

namespace game {

using ZelkoLoadCallback = std::function<void(bool)>;

// What the ad manager needs of an ad SDK.
class IZelkoAdInterface {
public:
    // Lets an implementation be deleted through a pointer to this interface.
    virtual ~IZelkoAdInterface() = default;
    virtual void Init() = 0;
    virtual void LoadBanner(ZelkoLoadCallback _callback) = 0;
    virtual void LoadInterstitial(ZelkoLoadCallback _callback) = 0;
    virtual void LoadVideo(ZelkoLoadCallback _callback) = 0;
    virtual void LoadNative(ZelkoLoadCallback _callback) = 0;
    virtual void ShowVideo(ZelkoVideoStatusCallback _callback) = 0;
    virtual void ShowIntersitial(ZelkoIntersitialStatusCallback _callback) = 0;
    virtual void ShowBanner() = 0;
    virtual void ShowNative(float x, float y, float width, float height) = 0;
    virtual void RemoveBanner(bool _clean) = 0;
    virtual void RemoveNative(bool _isClean) = 0;
    virtual bool IsReadyVideo() = 0;
    virtual bool IsReadyIntersitial() = 0;
    virtual bool IsReadyBanner() = 0;
    virtual bool IsReadyNative() = 0;
};

}  // namespace game
