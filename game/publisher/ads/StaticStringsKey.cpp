/*
 * Forwards each configured key, id and link to the platform settings object, so callers need not
 * know where the values are kept.
 */
#include "game/publisher/ads/StaticStringsKey.h"

#include "platform/Settings.h"

namespace game {

namespace {
// Asks for the settings on each call and caches nothing here. The accessors return references into
// that object, so no text is copied and a reference is good as long as the object's field is.
const platform::Settings& S() { return platform::Settings::Get(); }
}  // namespace

const std::string& StaticStringsKey::IntersUnitId() { return S().IntersUnitId; }
const std::string& StaticStringsKey::RewardVideoUnitId() { return S().RewardVideoUnitId; }
const std::string& StaticStringsKey::MediationSdkKey() { return S().MediationSdkKey; }
const std::string& StaticStringsKey::GADValue() { return S().GADValue; }
const std::string& StaticStringsKey::UMENG_APPKEY() { return S().UMENG_APPKEY; }
const std::string& StaticStringsKey::UMENG_CHANNELID() { return S().UMENG_CHANNELID; }
const std::string& StaticStringsKey::GA_gameKey() { return S().GA_gameKey; }
const std::string& StaticStringsKey::GA_secretKey() { return S().GA_secretKey; }
const std::string& StaticStringsKey::TENJIN_KEY() { return S().TENJIN_KEY; }
const std::string& StaticStringsKey::APPLE_APP_ID() { return S().APPLE_APP_ID; }
const std::string& StaticStringsKey::REVIEW_URL() { return S().REVIEW_URL; }
// From here some field names differ in spelling from the accessors, as with PRIVACY_URL and
// PrivacyUrl.
const std::string& StaticStringsKey::PRIVACY_URL() { return S().PrivacyUrl; }
const std::string& StaticStringsKey::QQ_GROUP_URL() { return S().QQGroupUrl; }
const std::string& StaticStringsKey::APPLICATION_ID() { return S().ApplicationId; }

}  // namespace game
