#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace platform {

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName = "simulated";
};

struct AdErrorInfo {
    int Code = 0;
    std::string Message;
};

struct AdReward {
    std::string Label = "reward";
    int Amount = 1;
};

// A listener list of one SDK event.
template <typename... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    AdEvent& operator+=(Handler pHandler) {
        mHandlers.push_back(std::move(pHandler));
        return *this;
    }
    void Raise(Args... pArgs) const {
        const std::vector<Handler> handlers = mHandlers;
        for (const Handler& h : handlers) h(pArgs...);
    }
    void Clear() { mHandlers.clear(); }
    size_t Count() const { return mHandlers.size(); }

private:
    std::vector<Handler> mHandlers;
};

enum class AdFormat { Interstitial, Rewarded };

// The ad on screen: the window draws it as a full-screen overlay with a close button.
struct ShowingAd {
    AdFormat Format = AdFormat::Interstitial;
    std::string AdUnitId;
    bool Displayed = false;
    double Elapsed = 0.0;
    double WatchSeconds = 0.0;
    bool RewardGranted = false;
};

// A simulated ad-mediation network. Loads by ad unit id answer loaded or failed after a latency
// (the share that succeeds is the fill rate); a show sends displayed, then for a rewarded ad the
// reward once the watch time has passed, then hidden: by itself after the watch time, unless a
// window has taken over closing (SetClosedByPlayer), which then calls CloseShowingAd. Events arrive on the main thread, inside the frame, never inside the call that caused them.
class AdNetwork : public eng::EngineSystem {
public:
    struct Config {
        double FillRate = 1.0;
        double LatencySeconds = 0.5;
        double WatchSeconds = 3.0;
        double DisplayFailureRate = 0.0;
    };

    static AdNetwork& Get();

    void SetSdkKey(const std::string& pKey) { mHasSdkKey = !pKey.empty(); }
    void InitializeSdk();
    bool IsInitialized() const { return mInitialized; }

    void LoadInterstitial(const std::string& pAdUnitId);
    bool IsInterstitialReady(const std::string& pAdUnitId);
    void ShowInterstitial(const std::string& pAdUnitId);
    void LoadRewardedAd(const std::string& pAdUnitId);
    bool IsRewardedAdReady(const std::string& pAdUnitId);
    void ShowRewardedAd(const std::string& pAdUnitId);

    AdEvent<const std::string&, const AdInfo&> OnInterstitialLoadedEvent;
    AdEvent<const std::string&, const AdErrorInfo&> OnInterstitialLoadFailedEvent;
    AdEvent<const std::string&, const AdErrorInfo&, const AdInfo&> OnInterstitialAdFailedToDisplayEvent;
    AdEvent<const std::string&, const AdInfo&> OnInterstitialHiddenEvent;
    AdEvent<const std::string&, const AdInfo&> OnInterstitialDisplayedEvent;
    AdEvent<const std::string&, const AdInfo&> OnRewardedAdLoadedEvent;
    AdEvent<const std::string&, const AdErrorInfo&> OnRewardedAdLoadFailedEvent;
    AdEvent<const std::string&, const AdErrorInfo&, const AdInfo&> OnRewardedAdFailedToDisplayEvent;
    AdEvent<const std::string&, const AdInfo&> OnRewardedAdDisplayedEvent;
    AdEvent<const std::string&, const AdInfo&> OnRewardedAdClickedEvent;
    AdEvent<const std::string&, const AdInfo&> OnRewardedAdHiddenEvent;
    AdEvent<const std::string&, const AdReward&, const AdInfo&> OnRewardedAdReceivedRewardEvent;
    AdEvent<const std::string&, const AdInfo&> OnBannerAdLoadedEvent;
    AdEvent<const std::string&, const AdErrorInfo&> OnBannerAdLoadFailedEvent;

    // The ad on screen, or null.
    const ShowingAd* Showing() const { return mShowing ? &*mShowing : nullptr; }
    // The player closed the ad on screen (the window's close button). A rewarded ad closed before
    // its watch time gives no reward.
    void CloseShowingAd();
    // The window draws shown ads and closes them through CloseShowingAd; headless they close by
    // themselves after the watch time.
    void SetClosedByPlayer(bool pByPlayer) { mClosedByPlayer = pByPlayer; }

    // Replaces the settings' values until the next engine reset (tests).
    void SetConfig(const Config& pConfig) { mConfigOverride = pConfig; }
    Config CurrentConfig() const;

    // Requests made: loads, readiness checks and shows.
    int LoadCalls() const { return mLoadCalls; }
    int ShowCalls() const { return mShowCalls; }
    int ReadyCalls() const { return mReadyCalls; }

    void AfterUpdate(float pDelta, float pUnscaledDelta) override;
    void OnReset() override;

private:
    AdNetwork() = default;
    struct Pending {
        double Due;
        std::function<void()> Run;
    };
    void Later(double pDelay, std::function<void()> pRun);
    void Load(AdFormat pFormat, const std::string& pAdUnitId);
    bool IsReady(AdFormat pFormat, const std::string& pAdUnitId) const;
    void Show(AdFormat pFormat, const std::string& pAdUnitId);
    bool Draw(double pChance) const;
    void Hide();
    void GrantReward();

    bool mInitialized = false;
    bool mHasSdkKey = false;
    bool mClosedByPlayer = false;
    double mClock = 0.0;
    std::vector<Pending> mPending;
    std::map<std::pair<AdFormat, std::string>, bool> mLoaded;   // true: an ad is ready
    std::map<std::pair<AdFormat, std::string>, bool> mLoading;  // true: a load is in flight
    std::optional<ShowingAd> mShowing;
    std::optional<Config> mConfigOverride;
    int mLoadCalls = 0;
    int mShowCalls = 0;
    int mReadyCalls = 0;
};

}  // namespace platform
