#pragma once
#include <string>
#include <utility>

namespace game {

// Where a rewarded video was asked for; only ClickPlace is reported.
struct ZelkoVideoPlace {
    std::string ClickPlace;
    std::string ShowPlace;
    std::string RewardPlace;

    ZelkoVideoPlace() = default;
    ZelkoVideoPlace(std::string clickPlace, std::string showPlace, std::string rewardPlace)
        : ClickPlace(std::move(clickPlace)), ShowPlace(std::move(showPlace)), RewardPlace(std::move(rewardPlace)) {}
};

}  // namespace game
