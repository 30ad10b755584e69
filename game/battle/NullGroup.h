#pragma once
#include <cstdint>

#include "game/battle/GroupManager.h"

namespace game {

// The side that answers when the scene has no group for it: it has no soldiers, makes none, and its
// orders reach nobody, so the level flow gives its orders without asking which sides the scene holds.
// It belongs to no object: nothing may ask it for its transform.
class NullGroup final : public GroupManager {
public:
    static NullGroup& Get();

    void Init(std::int32_t) override {}
    SoldierUnit* CreateSoldier(std::int32_t, std::int32_t, bool, std::int32_t) override { return nullptr; }
};

}  // namespace game
