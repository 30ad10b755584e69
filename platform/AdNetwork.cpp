/*
 * Simulates ad loading and showing on a clock that AfterUpdate advances. Load and a failing Show
 * queue their answers through Later, and AfterUpdate runs those that are due. A successful Show
 * only fills mShowing, which AfterUpdate then takes through displayed, watching, reward and
 * hidden. CloseShowingAd ends the ad from outside and raises its events at once. Readiness is kept
 * per format and ad unit id together.
 */
#include "platform/AdNetwork.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "platform/Settings.h"

namespace platform {

AdNetwork& AdNetwork::Get() {
    // The lambda runs on the first call only, so the system is registered once.
    static AdNetwork* sNetwork = [] {
        auto* n = new AdNetwork();  // lives for the process, like the SDK it stands for
        eng::Runtime::AddSystem(n);
        return n;
    }();
    return *sNetwork;
}

AdNetwork::Config AdNetwork::CurrentConfig() const {
    // An override replaces all the settings together, not field by field.
    if (mConfigOverride) return *mConfigOverride;
    const Settings& s = Settings::Get();
    return Config{s.AdFillRate, s.AdLatencySeconds, s.AdWatchSeconds, s.AdDisplayFailureRate};
}

void AdNetwork::InitializeSdk() {
    mInitialized = true;
    eng::Log::Info(std::string("[AdNetwork] initialized") + (mHasSdkKey ? "" : " without an SDK key"));
}

bool AdNetwork::Draw(double pChance) const {
    // The two ends answer without a random draw, so a chance of 1 always succeeds and a chance of
    // 0 always fails.
    if (pChance >= 1.0) return true;
    if (pChance <= 0.0) return false;
    return eng::Random::Range(0.0f, 1.0f) < static_cast<float>(pChance);
}

void AdNetwork::Later(double pDelay, std::function<void()> pRun) {
    // A negative delay counts as zero. At clock 10.0 a delay of 0.5 is due at 10.5.
    mPending.push_back(Pending{mClock + (pDelay > 0.0 ? pDelay : 0.0), std::move(pRun)});
}

void AdNetwork::Load(AdFormat pFormat, const std::string& pAdUnitId) {
    ++mLoadCalls;
    const auto key = std::make_pair(pFormat, pAdUnitId);
    if (mLoading[key]) return;  // one load at a time per ad unit; its answer serves both
    mLoading[key] = true;
    const Config config = CurrentConfig();
    // The outcome is settled when the load is requested, not when it is answered. An ad that is
    // already loaded counts as filled, so loading again cannot lose it.
    const bool filled = mLoaded[key] || Draw(config.FillRate);
    Later(config.LatencySeconds, [this, key, filled, pFormat, pAdUnitId] {
        // Cleared before the event is raised, so a handler that calls Load again starts a new load
        // instead of being turned away.
        mLoading[key] = false;
        if (filled) {
            mLoaded[key] = true;
            const AdInfo info{pAdUnitId};
            if (pFormat == AdFormat::Interstitial)
                OnInterstitialLoadedEvent.Raise(pAdUnitId, info);
            else
                OnRewardedAdLoadedEvent.Raise(pAdUnitId, info);
        } else {
            const AdErrorInfo error{204, "No fill"};
            if (pFormat == AdFormat::Interstitial)
                OnInterstitialLoadFailedEvent.Raise(pAdUnitId, error);
            else
                OnRewardedAdLoadFailedEvent.Raise(pAdUnitId, error);
        }
    });
}

bool AdNetwork::IsReady(AdFormat pFormat, const std::string& pAdUnitId) const {
    // Uses find because operator[] would add an entry and is not available in a const method.
    auto it = mLoaded.find(std::make_pair(pFormat, pAdUnitId));
    return it != mLoaded.end() && it->second;
}

void AdNetwork::Show(AdFormat pFormat, const std::string& pAdUnitId) {
    ++mShowCalls;
    const auto key = std::make_pair(pFormat, pAdUnitId);
    const Config config = CurrentConfig();
    // While one ad is on screen, a loaded one counts as not ready too and gets error -24; -23 is
    // left for a drawn display failure.
    const bool ready = IsReady(pFormat, pAdUnitId) && !mShowing;
    const bool fails = !ready || Draw(config.DisplayFailureRate);
    if (fails) {
        Later(0.0, [this, pFormat, pAdUnitId, ready] {
            const AdErrorInfo error{ready ? -23 : -24, ready ? "Display failed" : "Ad not ready"};
            const AdInfo info{pAdUnitId};
            if (pFormat == AdFormat::Interstitial)
                OnInterstitialAdFailedToDisplayEvent.Raise(pAdUnitId, error, info);
            else
                OnRewardedAdFailedToDisplayEvent.Raise(pAdUnitId, error, info);
        });
        // A drawn display failure uses up the loaded ad. A request refused as not ready leaves the
        // loaded state as it was, so that ad can still be shown later.
        if (ready) mLoaded[key] = false;
        return;
    }
    // Showing uses up the ad, so the next show needs a new load. The displayed event follows from
    // AfterUpdate.
    mLoaded[key] = false;
    mShowing = ShowingAd{pFormat, pAdUnitId, false, 0.0, config.WatchSeconds, false};
}

void AdNetwork::LoadInterstitial(const std::string& pAdUnitId) { Load(AdFormat::Interstitial, pAdUnitId); }

bool AdNetwork::IsInterstitialReady(const std::string& pAdUnitId) {
    ++mReadyCalls;
    return IsReady(AdFormat::Interstitial, pAdUnitId);
}

void AdNetwork::ShowInterstitial(const std::string& pAdUnitId) { Show(AdFormat::Interstitial, pAdUnitId); }

void AdNetwork::LoadRewardedAd(const std::string& pAdUnitId) { Load(AdFormat::Rewarded, pAdUnitId); }

bool AdNetwork::IsRewardedAdReady(const std::string& pAdUnitId) {
    ++mReadyCalls;
    return IsReady(AdFormat::Rewarded, pAdUnitId);
}

void AdNetwork::ShowRewardedAd(const std::string& pAdUnitId) { Show(AdFormat::Rewarded, pAdUnitId); }

void AdNetwork::Hide() {
    // Needs an ad in mShowing. It is copied and cleared before the event, so a hidden handler sees
    // no ad on screen and may show the next one.
    const ShowingAd ad = *mShowing;
    mShowing.reset();
    const AdInfo info{ad.AdUnitId};
    if (ad.Format == AdFormat::Interstitial)
        OnInterstitialHiddenEvent.Raise(ad.AdUnitId, info);
    else
        OnRewardedAdHiddenEvent.Raise(ad.AdUnitId, info);
}

void AdNetwork::GrantReward() {
    // Set before the event, so a handler that closes the ad does not trigger a second reward.
    mShowing->RewardGranted = true;
    // The handlers get a copy of the id: one of them may close the ad, which ends the showing one.
    const std::string id = mShowing->AdUnitId;
    OnRewardedAdReceivedRewardEvent.Raise(id, AdReward{}, AdInfo{id});
}

void AdNetwork::CloseShowingAd() {
    // A close request has no effect until the ad has been marked displayed.
    if (!mShowing || !mShowing->Displayed) return;
    if (mShowing->Format == AdFormat::Rewarded && !mShowing->RewardGranted &&
        mShowing->Elapsed >= mShowing->WatchSeconds)
        GrantReward();
    if (mShowing) Hide();  // a reward handler may have closed it already
}

void AdNetwork::AfterUpdate(float /*pDelta*/, float pUnscaledDelta) {
    mClock += pUnscaledDelta;
    // Handlers may queue more work; run only what is due now, in the order it was queued.
    std::vector<Pending> due;
    // Due work is moved out of mPending before it runs, because a handler that calls Later would
    // invalidate these iterators. Work queued meanwhile waits for the next AfterUpdate, even with
    // no delay.
    for (auto it = mPending.begin(); it != mPending.end();) {
        // The small margin keeps rounding in the summed clock from holding work back a frame.
        if (it->Due <= mClock + 1e-9) {
            due.push_back(std::move(*it));
            it = mPending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) p.Run();

    if (!mShowing) return;
    // The pass that raises displayed adds no watch time; counting starts with the next one.
    if (!mShowing->Displayed) {
        mShowing->Displayed = true;
        const std::string id = mShowing->AdUnitId;
        if (mShowing->Format == AdFormat::Interstitial)
            OnInterstitialDisplayedEvent.Raise(id, AdInfo{id});
        else
            OnRewardedAdDisplayedEvent.Raise(id, AdInfo{id});
        return;
    }
    // A video shown to a game sent to the background holds until it is back, as on a phone: no
    // reward is earned and no countdown ends while the player is away.
    if (!eng::Application::IsInFront()) return;
    mShowing->Elapsed += pUnscaledDelta;
    if (mShowing->Elapsed + 1e-9 < mShowing->WatchSeconds) return;
    if (mShowing->Format == AdFormat::Rewarded && !mShowing->RewardGranted) GrantReward();
    // Checked again because a reward handler may have closed the ad. When closing is left to the
    // player, the ad stays up until CloseShowingAd.
    if (mShowing && !mClosedByPlayer) Hide();
}

void AdNetwork::OnReset() {
    mInitialized = false;
    mHasSdkKey = false;
    mClock = 0.0;
    // Queued answers are dropped without being delivered.
    mPending.clear();
    mLoaded.clear();
    mLoading.clear();
    mShowing.reset();
    mConfigOverride.reset();
    mLoadCalls = mShowCalls = mReadyCalls = 0;
    // The list needs a single pointer type, so it holds only events that carry an id and an
    // AdInfo; the others are cleared one by one.
    for (auto* e : {&OnInterstitialLoadedEvent, &OnInterstitialHiddenEvent, &OnInterstitialDisplayedEvent,
                    &OnRewardedAdLoadedEvent, &OnRewardedAdDisplayedEvent, &OnRewardedAdClickedEvent,
                    &OnRewardedAdHiddenEvent, &OnBannerAdLoadedEvent})
        e->Clear();
    OnInterstitialLoadFailedEvent.Clear();
    OnRewardedAdLoadFailedEvent.Clear();
    OnBannerAdLoadFailedEvent.Clear();
    OnInterstitialAdFailedToDisplayEvent.Clear();
    OnRewardedAdFailedToDisplayEvent.Clear();
    OnRewardedAdReceivedRewardEvent.Clear();
}

}  // namespace platform
