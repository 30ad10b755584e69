#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/ui/SwipeGesture.h"

class LevelWatcher;

// A player that taps, swipes and presses fight by itself. Act runs after every frame and makes at
// most one move.
class Bot {
public:
    virtual ~Bot() = default;
    // The names Make knows, as the command line and a replay take them.
    static constexpr std::array<const char*, 2> NAMES = {"greedy", "random"};
    // "greedy" or "random"; null for another name.
    static std::unique_ptr<Bot> Make(const std::string& pName);

    void Act(LevelWatcher& pWatcher);

protected:
    // The swipe to make on a board that takes one, or None to press fight instead.
    virtual eng::SwipeDirection ChooseSwipe() = 0;
    // A new level begins.
    virtual void OnLevelStart() {}

private:
    int mLevelsSeen = -1;
};
