#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/SwipeGesture.h"

namespace game {
class BlockSlider;
class GameLogic;
class GroupManager;
}  // namespace game

// What a player can do with the running game and what it can see, for scripts and bots. Every
// action is immediate: false when the game cannot take it now.
class GameDriver {
public:
    // The running level's controller, or null between scenes.
    static game::GameLogic* Game();
    static game::BlockSlider* Board();

    // The board takes a swipe now.
    static bool BoardAccepts();
    // The board is inside the settling after a swipe.
    static bool BoardSettling();
    static bool IsMainPanelOpen();
    // The interface element at "PanelName/Child/Path" is shown.
    static bool IsShown(const std::string& pPath);
    // The fight button or the stuck tip's one is shown.
    static bool IsFightShown();
    static bool IsStuckTipShown();

    // Taps the main panel's background.
    static bool Tap();
    static bool Swipe(eng::SwipeDirection pDirection);
    // Presses whichever fight button is shown.
    static bool Fight();
    // Clicks the button (or toggle) at "PanelName/Child/Path" of the canvas.
    static bool Click(const std::string& pPath);
    // Replaces the text of the input field at the path as the keyboard would type it.
    static bool Type(const std::string& pPath, const std::string& pText);
    // Continue on the win panel, retry on the lose panel.
    static bool PressResult();

    // The board, army points, living soldiers per side, the open panels, then each living soldier.
    // Keys in the documented order, so a reader of the line sees board, points, living soldiers, panels.
    static nlohmann::ordered_json Dump();
    // Each living soldier of the group: type, grade, hit points, state, shown, position.
    static nlohmann::ordered_json SoldiersJson(const game::GroupManager* pGroup);
    static nlohmann::ordered_json BoardJson();
    static int FriendPoints();
    static int EnemyPoints();
    // Where the running level stands once the player has begun it: "board" (until the soldiers
    // are released), "battle", "march to the door"; empty before the main panel is left, after
    // the level has ended and between scenes.
    static std::string Phase();
    // Living soldiers of each side.
    static int FriendAlive();
    static int EnemyAlive();
};
