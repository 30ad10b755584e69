/*
 * Lists keys under which publisher state is kept between launches. The strings are part of the
 * stored data, so changing one cuts existing installs off from the value they saved: a renamed
 * ZelkoLoginCount would read 0 again.
 */
#pragma once

namespace game {

// Keys of the publisher's stored values; each is stored behind ZELKO_PREFIX.
class StaticStringsPlayerPrefs {
public:
    static constexpr const char* ZELKO_PREFIX = "Zelko_";
    static constexpr const char* FirstLoginFlag = "FirstLoginFlag";
    // Holds text that eng::DateTime::Parse must be able to read, or the next-day check finds no
    // first day.
    static constexpr const char* FirstLoginTime = "FirstLoginTime";
    static constexpr const char* NativeWidthSaved = "NativeWidthSaved";
    static constexpr const char* NativeHeightSaved = "NativeHeightSaved";
    static constexpr const char* HasInitTenjinFirst = "HasInitTenjinFirst";
    // 0 before the first counted launch, 1 until a launch on a later day, 2 once the next-day
    // check is settled.
    static constexpr const char* ZelkoLoginCount = "ZelkoLoginCount";
    static constexpr const char* VideoShowCount = "VideoShowCount";
    static constexpr const char* IntersitialShowCount = "IntersitialShowCount";
    static constexpr const char* QJInner_HasTenjinUploadADSCount = "HasTenjinUploadADSCount";
    static constexpr const char* QJInner_HasTenjinUploadRVCount = "HasTenjinUploadRVCount";
    static constexpr const char* QJInner_HasFirstShowIV1 = "HasFirstShowIV1";
    static constexpr const char* QJInner_HasFirstShowIV2 = "HasFirstShowIV2";
    static constexpr const char* QJInner_IV1ReachTimes = "IV1ReachTimes";
    static constexpr const char* QJInner_IV2ReachTimes = "IV2ReachTimes";
};

}  // namespace game
