#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// A multicast listener list: += adds a listener, Invoke calls each in the order added.
template <typename... Args>
class ZelkoSlot {
public:
    using Listener = std::function<void(Args...)>;
    ZelkoSlot& operator+=(Listener pListener) {
        mListeners.push_back(std::move(pListener));
        return *this;
    }
    bool HasListeners() const { return !mListeners.empty(); }
    void Invoke(Args... pArgs) const {
        // A copy: a listener may add another.
        const std::vector<Listener> listeners = mListeners;
        for (const Listener& l : listeners) l(pArgs...);
    }
    void Clear() { mListeners.clear(); }
    size_t Count() const { return mListeners.size(); }

private:
    std::vector<Listener> mListeners;
};

// What a bridge calls to announce an SDK event; a slot nobody listens to does nothing.
template <typename... Args, typename... Given>
void Raise(const ZelkoSlot<Args...>& pSlot, Given&&... pArgs) {
    if (pSlot.HasListeners()) pSlot.Invoke(std::forward<Given>(pArgs)...);
}

// The board of ad-event slots through which every platform bridge announces what its SDK did.
class QVUniversalFunc : public eng::Component {
public:
    static inline ZelkoSlot<> onSetInterstitialListener_onAdLoaded;
    static inline ZelkoSlot<> onSetInterstitialListener_onAdFailedToLoad;
    static inline ZelkoSlot<> onSetInterstitialListener_onShowSuccess;
    static inline ZelkoSlot<> onSetInterstitialListener_onShowFailed;
    static inline ZelkoSlot<> onSetInterstitialListener_onAdClosed;
    static inline ZelkoSlot<> onSetInterstitialListener_onClick;
    static inline ZelkoSlot<> onSetInterstitialListener_onEndPlaying;
    static inline ZelkoSlot<> onSetInterstitialListener_onFailedToPlay;
    static inline ZelkoSlot<> onSetInterstitialListener_onStartPlayVideo;
    static inline ZelkoSlot<> onSetIntersititalAdsEndPlaying;
    static inline ZelkoSlot<> onSetRewardListener_onRewardedVideoAdLoaded;
    static inline ZelkoSlot<> onSetRewardListener_onRewardedVideoAdFailedToLoad;
    static inline ZelkoSlot<> onSetRewardListener_onRewardedVideoStarted;
    static inline ZelkoSlot<> onSetRewardListener_onRewardedVideoAdEnd;
    static inline ZelkoSlot<> onSetRewardListener_onRewardedVideoAdPlayFail;
    static inline ZelkoSlot<> onSetRewardListener_onRewardedVideoClickAd;
    static inline ZelkoSlot<> onSetRewardListener_onRewarded;
    static inline ZelkoSlot<> onSetBannerListener_onAdLoaded;
    static inline ZelkoSlot<> onSetBannerListener_onAdFailedToLoad;
    static inline ZelkoSlot<> onSetBannerListener_onShowSuccess;
    static inline ZelkoSlot<> onSetBannerListener_onClick;
    static inline ZelkoSlot<> onSetBannerListener_onAdClosed;
    static inline ZelkoSlot<> onSetNativeListener_onAdLoaded;
    static inline ZelkoSlot<> onSetNativeListener_onAdFailedToLoad;
    static inline ZelkoSlot<> onSetNativeListener_onShowSuccess;
    static inline ZelkoSlot<> onSetNativeListener_onClick;
    static inline ZelkoSlot<> onSetNativeBannerListener_onAdLoaded;
    static inline ZelkoSlot<> onSetNativeBannerListener_onAdLoadFail;
    static inline ZelkoSlot<> onSetSplashListener_onAdLoaded;
    static inline ZelkoSlot<> onSetSplashListener_onAdLoadFail;
    static inline ZelkoSlot<> onSetSplashListener_onAdDidShow;
    static inline ZelkoSlot<> onSetSplashListener_onAdDidClick;
    static inline ZelkoSlot<> onSetSplashListener_onAdDidClose;
    // Carries "True" when the reward was earned, "False" otherwise.
    static inline ZelkoSlot<const std::string&> onSetRewardListener_onRewardedVideoAdClosed;

    // Drops every listener of every slot (tests).
    static void ClearAll();
};

}  // namespace game
