/*
 * Runs the ad life cycle over one platform adapter: it loads rewarded videos and interstitials
 * ahead of time, shows them on request and loads the next one afterwards. Init must come first,
 * because it sets the adapter pointer; until then readiness queries answer false and load calls do
 * nothing. Load results come back through callbacks that spend or refill a retry count per ad
 * kind. A show call hands the adapter a status callback that handles game audio, analytics, show
 * counters and reloading, while a show with no ad ready reports FAIL to the caller at once and
 * starts a load. Counters and one-time flags live in the player preferences, so they carry over
 * between runs.
 */
#include "game/publisher/ads/ZelkoAdManager.h"

#include <string>

#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "game/publisher/ads/QViOSAdManager.h"
#include "game/publisher/ads/ZelkoSDKAdapter.h"
#include "game/publisher/analytics/StaticStringsEvent.h"
#include "game/publisher/analytics/ZelkoAnalyticsManager.h"
#include "game/publisher/analytics/ZelkoUtilsInner.h"
#include "game/publisher/params/StaticOnlineParams.h"
#include "game/publisher/storage/StaticStringsPlayerPrefs.h"
#include "game/publisher/util/StaticOtherConfig.h"
#include "game/publisher/util/ZelkoDevice.h"
#include "game/publisher/util/ZelkoText.h"
#include "game/publisher/util/ZelkoUtils.h"
#include "game/ui/AudioAdaper.h"
#include "engine/core/Saturating.h"

namespace game {

namespace {

using Ev = StaticStringsEvent;

ZelkoAnalyticsManager* Analytics() { return ZelkoAnalyticsManager::Instance(); }

// The ad events go through the map form: it keeps an empty placement ("ad_position" = ""), which
// the one-parameter form would drop along with the whole event.
void LogAdEvent(const char* pEvent, const std::string& pPlace) {
    Analytics()->LogEventByUmeng(pEvent, ZelkoEventParams{{Ev::Event_Type_QJInner_ad_position, pPlace}});
}

// A missing key reads as "0" and text that does not parse also gives 0, which SetNativeBoundsFist
// takes to mean that no size has been stored yet.
float StoredFloat(const char* pKey) {
    float value = 0.0f;
    if (!ZelkoText::ParseFloat(ZelkoUtils::GetPlayerPrefsStringByKey(pKey, "0"), value)) value = 0.0f;
    return value;
}

}  // namespace

void ZelkoAdManager::Init() {
    // Stands before the guard, so a repeated Init still applies the log switch while the rest runs
    // once.
    eng::Log::SetEnabled(StaticOtherConfig::IsDebugLog);
    if (m_initialized) return;
    m_initialized = true;
    NativeWidth = StoredFloat(StaticStringsPlayerPrefs::NativeWidthSaved);
    NativeHeight = StoredFloat(StaticStringsPlayerPrefs::NativeHeightSaved);
    // The adapter has to be set and initialised before the routine starts, since the routine's
    // first step already asks it for a video.
    zelkoAds = ZelkoSDKAdapter::Instance();
    zelkoAds->Init();
    eng::Log::Info("[ZelkoAdManager] before loadads.");
    StartRoutine(LoadAds());
}

// Staggers the two first loads: the interstitial is requested two seconds after the video request,
// whether or not the video has arrived by then.
eng::Routine ZelkoAdManager::LoadAds() {
    eng::Log::Info("[ZelkoAdManager] IEnumerator LoadAds.");
    eng::Log::Info("[ZelkoAdManager] 初始化激励视频");
    LoadVideo();
    co_await eng::WaitForSeconds{2.0f};
    eng::Log::Info("[ZelkoAdManager] 初始化插屏");
    LoadInterstitial();
    co_await eng::WaitForSeconds{2.0f};
}

// When offline it returns without calling OnVideoLoaded, so no retry is spent and no retry chain
// starts; a later IsReadyVideo, ShowVideo or closed video has to ask again.
void ZelkoAdManager::LoadVideo() {
    if (!ZelkoDevice::IsNetworkReachable()) {
        eng::Log::Info("Zelko: Don't load video for NetworkReachability.NotReachable");
        return;
    }
    if (zelkoAds) zelkoAds->LoadVideo(eng::Bind(this, &ZelkoAdManager::OnVideoLoaded));
}

// Success refills the retry count, so the limit applies to failures in a row and not to the total
// over a session.
void ZelkoAdManager::OnVideoLoaded(bool _success) {
    if (_success)
        m_videoRetryTimes = RETRY_TIMES_COUNT;
    else
        ReloadVideo();
}

// Limits a run of failed loads. With 2 retries left, the first failure loads again and leaves 1,
// the second leaves 0, and the third loads nothing but refills the count, so the next outside
// request starts with a full allowance. The network check comes before the count, so a failure
// while offline ends the run without using a retry.
void ZelkoAdManager::ReloadVideo() {
    eng::Log::Info("Zelko: ReLoadVideo, times : " + std::to_string(m_videoRetryTimes));
    if (!ZelkoDevice::IsNetworkReachable()) {
        eng::Log::Info("Zelko: Don't Reload video for NetworkReachability.NotReachable");
        return;
    }
    if (m_videoRetryTimes <= 0) {
        m_videoRetryTimes = RETRY_TIMES_COUNT;
        return;
    }
    --m_videoRetryTimes;
    LoadVideo();
}

void ZelkoAdManager::LoadInterstitial() {
    if (!ZelkoDevice::IsNetworkReachable()) {
        eng::Log::Info("Zelko: Don't load interstitial for NetworkReachability.NotReachable");
        return;
    }
    if (zelkoAds) zelkoAds->LoadInterstitial(eng::Bind(this, &ZelkoAdManager::OnInterstitialLoaded));
}

void ZelkoAdManager::OnInterstitialLoaded(bool _success) {
    if (_success) {
        eng::Log::Info("加载插屏广告成功");
        m_intersRetryTimes = RETRY_TIMES_COUNT;
        CancelInvoke();
    } else {
        eng::Log::Info("加载插屏广告失败，重新加载：" + std::to_string(m_intersRetryTimes));
        ReloadInterstitial();
    }
}

// Same counting as ReloadVideo, but the network is checked only inside LoadInterstitial, after the
// decrement, so a failure while offline still costs one retry.
void ZelkoAdManager::ReloadInterstitial() {
    eng::Log::Info("Zelko: ReLoadInterstitial, times:" + std::to_string(m_intersRetryTimes));
    if (m_intersRetryTimes <= 0) {
        m_intersRetryTimes = RETRY_TIMES_COUNT;
        return;
    }
    --m_intersRetryTimes;
    LoadInterstitial();
}

void ZelkoAdManager::ReloadNative() {
    eng::Log::Info("Zelko: ReloadNative. times : " + std::to_string(m_nativeRetryTimes));
    if (m_nativeRetryTimes <= 0)
        m_nativeRetryTimes = RETRY_TIMES_COUNT;
    else
        --m_nativeRetryTimes;
}

// A pure query: unlike IsReadyVideo, it starts no load when the answer is false.
bool ZelkoAdManager::IsReadyIntersitial() {
    const bool ready = zelkoAds && zelkoAds->IsReadyIntersitial();
    eng::Log::Info("[ZelkoAdManager] isReadyInter : " + ZelkoText::Bool(ready));
    return ready;
}

void ZelkoAdManager::ShowInterstitial(ZelkoIntersitialStatusCallback callback, const std::string& _extraParam) {
    eng::Log::Info("[ZelkoAdManager] Show Interstitial ");
    if (zelkoAds && zelkoAds->IsReadyIntersitial()) {
        Analytics()->LogEventByUmeng(Ev::Event_Sort_QJInner_isready_iv_success);
        // The player's callback and the analytics run even when this manager has gone; the
        // manager's own bookkeeping only while it lives.
        auto shown = eng::Bind(this, &ZelkoAdManager::OnAdShown);
        auto reload = eng::Bind(this, &ZelkoAdManager::LoadInterstitial);
        // The lambda holds copies of the callback and the placement because the adapter reports
        // statuses over the life of the ad, after this call's arguments may be gone.
        zelkoAds->ShowIntersitial([shown, reload, callback, _extraParam](ZelkoIntersitialStatus pStatus) {
            // SHOW is handled here and not passed on; the caller's callback receives only the
            // other statuses.
            if (pStatus == ZelkoIntersitialStatus::SHOW) {
                AudioAdaper::Pause();
                eng::Log::Info("[ZelkoAdManager] UMENG 插屏SHOW上报");
                LogAdEvent(Ev::Event_Sort_QJInner_iv_ad_show, _extraParam);
                Analytics()->LogEventByUmeng(Ev::Event_Sort_QJInner_ivrv_ad_show);
                shown(false);
                return;
            }
            // Every status other than SHOW counts as the end of the ad: audio is reset before the
            // caller's callback, the game's sound setting is applied after it, and then the next
            // interstitial is requested, even after a FAIL.
            AudioAdaper::Reset();
            if (callback) callback(pStatus);
            AudioAdaper::SetGameSound();
            reload();
            if (pStatus == ZelkoIntersitialStatus::FAIL)
                LogAdEvent(Ev::Event_Sort_QJInner_iv_ad_show_failed, _extraParam);
        });
        return;
    }
    // With no ad ready the caller gets FAIL inside this call, before ShowInterstitial returns, so
    // its callback must cope with running synchronously.
    if (callback) callback(ZelkoIntersitialStatus::FAIL);
    Analytics()->LogEventByUmeng(Ev::Event_Sort_QJInner_isready_iv_failure);
    LoadInterstitial();
}

// Returns true when the adapter was asked to show a video, not when a reward was earned; the
// outcome arrives through the callback. A false return means that the callback, if there is one,
// has already received FAIL.
bool ZelkoAdManager::ShowVideo(ZelkoVideoStatusCallback _callback, const ZelkoVideoPlace& _videoPlace) {
    // Copied because the status lambda outlives the call, and the caller's place object may not.
    const std::string place = _videoPlace.ClickPlace;
    LogAdEvent(Ev::Event_Sort_QJInner_ad_button_click, place);
    if (zelkoAds && zelkoAds->IsReadyVideo()) {
        LogAdEvent(Ev::Event_Sort_QJInner_isready_rv_success, place);
        auto shown = eng::Bind(this, &ZelkoAdManager::OnAdShown);
        auto reload = eng::Bind(this, &ZelkoAdManager::LoadVideo);
        zelkoAds->ShowVideo([shown, reload, _callback, place](ZelkoVideoStatus pStatus) {
            switch (pStatus) {
                case ZelkoVideoStatus::FAIL:
                    LogAdEvent(Ev::Event_Sort_QJInner_rv_ad_show_fail, place);
                    break;
                case ZelkoVideoStatus::SHOW:
                    AudioAdaper::Pause();
                    eng::Log::Info("UMENG 播激励视频上报打点");
                    LogAdEvent(Ev::Event_Sort_QJInner_rv_ad_show, place);
                    Analytics()->LogEventByUmeng(Ev::Event_Sort_QJInner_ivrv_ad_show);
                    shown(true);
                    break;
                // Restoring the sound and loading the next video hang on CLOSE; SUCCESS and CANCEL
                // need nothing from the manager.
                case ZelkoVideoStatus::CLOSE:
                    AudioAdaper::SetGameSound();
                    reload();
                    break;
                case ZelkoVideoStatus::SUCCESS:
                case ZelkoVideoStatus::CANCEL:
                    break;
            }
            // Unlike interstitials, every video status reaches the caller, SHOW included, after
            // the manager's own handling of it.
            if (_callback) _callback(pStatus);
        });
        return true;
    }
    if (_callback) _callback(ZelkoVideoStatus::FAIL);
    eng::Log::Info("Zelko: Don't show Video for hasAdReady is NO");
    LogAdEvent(Ev::Event_Sort_QJInner_isready_rv_failure, place);
    LoadVideo();
    return false;
}

// Asking has a side effect: a false answer also requests a video, so code that polls this issues a
// load request on each miss while online.
bool ZelkoAdManager::IsReadyVideo() {
    if (zelkoAds && zelkoAds->IsReadyVideo()) {
        eng::Log::Info("[ZelkoAdManager] IsReadyVideo = true. ");
        return true;
    }
    LoadVideo();
    eng::Log::Info("[ZelkoAdManager] IsReadyVideo = false. ");
    return false;
}

bool ZelkoAdManager::IsReadyBanner() { return zelkoAds && zelkoAds->IsReadyBanner(); }

bool ZelkoAdManager::IsReadyNative() { return zelkoAds && zelkoAds->IsReadyNative(); }

// Runs once per SHOW status of either ad kind. The conversion check has its own conditions and
// does not depend on the first-day test that guards the counters.
void ZelkoAdManager::OnAdShown(bool _video) {
    CheckIn24UploadToConversionValue();
    IncreateVideoAndIntersitialShowCount(_video);
}

// Counts shows on the first login day and tells whether videos and interstitials together have
// reached the online threshold. With a threshold of 5, three videos and two interstitials total 5,
// so the event is sent on that fifth show; a sixth show still returns true but sends nothing.
bool ZelkoAdManager::IncreateVideoAndIntersitialShowCount(bool _video) {
    if (!ZelkoUtilsInner::Instance()->isFirstDayLogin) return false;
    const char* key = _video ? StaticStringsPlayerPrefs::VideoShowCount : StaticStringsPlayerPrefs::IntersitialShowCount;
    // The saturating add keeps a count at the top of the int range from wrapping to a negative
    // number, which would drop the total below the threshold.
    ZelkoUtils::SavePlayerPrefsIntByKeyValue(key, eng::AddSaturated(ZelkoUtils::GetPlayerPrefsIntByKey(key, 0), 1));
    const int total = eng::AddSaturated(ZelkoUtils::GetPlayerPrefsIntByKey(StaticStringsPlayerPrefs::VideoShowCount, 0),
                                        ZelkoUtils::GetPlayerPrefsIntByKey(StaticStringsPlayerPrefs::IntersitialShowCount, 0));
    eng::Log::Info("激励视频+插屏次数：" + std::to_string(total) + ", rv onlineCount : " +
                   ZelkoOnlineParam::Quoted(StaticOnlineParams::NewUserRVCountOnlineParams.DefaultValue()) +
                   " , iv onlineCount : " +
                   ZelkoOnlineParam::Quoted(StaticOnlineParams::NewUserAdsCountOnlineParams.DefaultValue()));
    const int threshold = StaticOnlineParams::NewUserAdsCountOnlineParams.IntValue();
    if (total >= threshold) {
        // The old flag must be read before it is overwritten, as it alone tells the first crossing
        // of the threshold from later ones.
        const int was = ZelkoUtils::GetPlayerPrefsIntByKey(StaticStringsPlayerPrefs::QJInner_HasTenjinUploadADSCount, 0);
        ZelkoUtils::SavePlayerPrefsIntByKeyValue(StaticStringsPlayerPrefs::QJInner_HasTenjinUploadADSCount, 1);
        if (was == 0) {
            eng::Log::Info("看视频广告达到" + std::to_string(total) + "次，上报tenjin. ");
            Analytics()->LogEvent(ZelkoLogType::Tenjin, Ev::Event_Tenjin_QJInner_NewUserAdsCount);
        }
    }
    return total >= threshold;
}

// Sends the conversion value at most once per stored flag, and only for a new user. The flag is
// written only when the update is made, so a call that finds the user not new leaves it unset.
void ZelkoAdManager::CheckIn24UploadToConversionValue() {
    eng::Log::Info("CheckIn24UploadToConversionValue");
    if (ZelkoUtils::GetPlayerPrefsIntByKey("Has24UploadToConversionValue", 0) != 1 && ZelkoUtils::isNewUser()) {
        eng::Log::Info("UpdateConversionValue 000011");
        QViOSAdManager::Instance()->UpdateConversionValue("000011");
        ZelkoUtils::SavePlayerPrefsIntByKeyValue("Has24UploadToConversionValue", 1);
    }
}

bool ZelkoAdManager::ShowNative(float x, float y, float width, float height) {
    eng::Log::Info("ShowNative()");
    eng::Log::Info("[ZelkoAdManager] ShowNative with frame, before isReadyNative");
    if (!IsReadyNative()) return false;
    eng::Log::Info("Zelko: ShowNative, x : " + ZelkoText::Float(x) + " , y : " + ZelkoText::Float(y) +
                   " , width : " + ZelkoText::Float(width) + " , height : " + ZelkoText::Float(height));
    // IsReadyNative is true only with an adapter present, so the pointer needs no check of its own
    // here.
    zelkoAds->ShowNative(x, y, width, height);
    return true;
}

// The first size wins: once either dimension is nonzero, later calls are ignored. The size is
// saved as text, which Init reads back through StoredFloat, so the choice also holds in later
// runs.
void ZelkoAdManager::SetNativeBoundsFist(float width, float height) {
    if (!ZelkoUtils::FloatEqual(NativeWidth, 0.0f) || !ZelkoUtils::FloatEqual(NativeHeight, 0.0f)) return;
    eng::Log::Info("inner ---- SetNativeBoundsFist, width : " + ZelkoText::Float(width) + " , height : " +
                   ZelkoText::Float(height));
    NativeWidth = width;
    NativeHeight = height;
    ZelkoUtils::SavePlayerPrefsStringByKeyValue(StaticStringsPlayerPrefs::NativeWidthSaved, ZelkoText::Float(width));
    ZelkoUtils::SavePlayerPrefsStringByKeyValue(StaticStringsPlayerPrefs::NativeHeightSaved, ZelkoText::Float(height));
}

// Passes the flag straight to the adapter; before Init there is none and the call does nothing.
void ZelkoAdManager::HideNative(bool _clean) {
    if (zelkoAds) zelkoAds->RemoveNative(_clean);
}

void ZelkoAdManager::ShowBanner() {}
void ZelkoAdManager::LoadNative() {}
void ZelkoAdManager::ReLoadBanner() {}
void ZelkoAdManager::LoadBanner() { eng::Log::Info("Zelko: LoadBanner"); }
void ZelkoAdManager::ForceReloadBanner() { eng::Log::Info("Zelko: ForceReloadBanner"); }

void ZelkoAdManager::HideBanner(bool _clean) {
    eng::Log::Info("in ZelkoAdManager, HideBanner, _clean:" + ZelkoText::Bool(_clean));
}

}  // namespace game
