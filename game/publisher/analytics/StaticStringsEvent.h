/*
 * Holds the text that events carry to the analytics services, as compile-time constants shared by
 * the classes that send them. Two kinds of string sit side by side: event names, and keys of the
 * parameters attached to an event. The prefix does not tell them apart reliably, so check how a
 * constant is used before reusing it. Changing a string makes later events arrive under a
 * different name.
 */
#pragma once

namespace game {

// Analytics event names and parameter keys.
class StaticStringsEvent {
public:
    static constexpr const char* Event_Tenjin_QJInner_NewUserNextDayLogin = "next_day_login";
    static constexpr const char* Event_Tenjin_QJInner_NewUserPassLevelX = "new_user_pass_level";
    static constexpr const char* Event_Tenjin_QJInner_NewUserAdsCount = "new_user_ads_count";
    static constexpr const char* Event_Sort_QJInner_iv_ad_show = "iv_ad_show";
    static constexpr const char* Event_Sort_QJInner_iv_ad_show_failed = "iv_ad_show_failed";
    static constexpr const char* Event_Sort_QJInner_rv_ad_show = "rv_ad_show";
    static constexpr const char* Event_Sort_QJInner_rv_ad_show_fail = "rv_ad_show_fail";
    // A parameter key: LogEventByUmengAdShow attaches the ad position under it to ad_button_show.
    static constexpr const char* Event_Type_QJInner_ad_position = "ad_position";
    static constexpr const char* Event_Sort_QJInner_ad_button_show = "ad_button_show";
    static constexpr const char* Event_Sort_QJInner_ad_button_click = "ad_button_click";
    static constexpr const char* Event_Sort_QJInner_isready_rv_failure = "isready_rv_failure";
    static constexpr const char* Event_Sort_QJInner_isready_rv_success = "isready_rv_success";
    static constexpr const char* Event_Sort_QJInner_isready_iv_failure = "isready_iv_failure";
    static constexpr const char* Event_Sort_QJInner_isready_iv_success = "isready_iv_success";
    static constexpr const char* Event_Sort_QJInner_ivrv_ad_show = "ivrv_ad_show";
    static constexpr const char* Event_Sort_na_ad_show = "na_ad_show";
    static constexpr const char* Event_Sort_bn_ad_show = "bn_ad_show";
    static constexpr const char* Event_Sort_stage_start = "stage_start";
    static constexpr const char* Event_Sort_stage_time = "stage_time";
    static constexpr const char* Event_Sort_stage_failure = "stage_failure";
    static constexpr const char* Event_Sort_stage_success = "stage_success";
    // A parameter key despite its prefix: the stage events carry the level number under it, and
    // stage_time adds time_long beside it.
    static constexpr const char* Event_Sort_stage_level = "stage_level";
    static constexpr const char* Event_Sort_time_long = "time_long";
};

}  // namespace game
