/*
 * Gathers fixed settings that other code reads directly: feature switches, reminder texts in
 * Chinese and English, and a clock time for each of three reminder groups. The log switch alone is
 * a mutable variable that can change while the program runs; the other values are compile-time
 * constants.
 */
#pragma once

namespace game {

// Switches, reminder texts and times of the publisher layer.
class StaticOtherConfig {
public:
    // Switches the engine's log output (applied by the ad manager's Init).
    static inline bool IsDebugLog = true;
    static constexpr bool LocalNotitcifaction_Switch = false;

    // Each string packs three messages joined by "|||", with no separator at either end, so a new
    // message needs one more separator.
    static constexpr const char* MorrowMsgCN =
        "敌人越来越厉害了，我需要你的帮助!|||今日奖励已经准备好了，上线领取吧！|||家园在你的管理下能扩大多少版图呢？";
    static constexpr const char* Day357MsgCN =
        "确认过眼神，是今天还没有上线的人|||我们的口号就是开疆扩土搞开发！|||最新玩法已升级，更多挑战等着你！";
    static constexpr const char* Day468MsgCN =
        "快来打造属于你的王国！|||这么精美的场景设定，是梦想中的国度没错了！|||金币收益已经爆满，上线领取一波？";
    static constexpr const char* MorrowMsgEN =
        "I keep getting beat by enemies. COME HELP!!|||Come and expand your territory|||I can't win this game without your help";
    static constexpr const char* Day357MsgEN =
        "For our homeland, you must defeat the enemy!|||New challenge has been unlocked.|||You are a true warrior who defeated the enemy";
    static constexpr const char* Day468MsgEN =
        "Help me repel the enemy, only you can do it！|||There are too many enemies, what should I do?|||New reward is ready, go online to claim it!";

    // Hour and minute form one 24-hour time: 22:00 here, 19:10 and 20:05 for the next two groups.
    static constexpr int MorrowHourNum = 22;
    static constexpr int MorrowMinuteNum = 0;
    static constexpr int Day357HourNum = 19;
    static constexpr int Day357MinuteNum = 10;
    static constexpr int Day468HourNum = 20;
    static constexpr int Day468MinuteNum = 5;

    static constexpr bool InitTenjinLater_Switch = false;
    static constexpr bool LeaderBoard_Switch = false;
    // The configured leaderboard identifier.
    static const char* LeaderBoardId();
};

}  // namespace game
