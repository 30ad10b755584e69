#pragma once
#include "game/publisher/ads/ZelkoSingletonComponent.h"

namespace game {

// A placeholder service of the publisher layer; it only has to exist.
class ZelkoLogicManager : public ZelkoSingletonComponent<ZelkoLogicManager> {
public:
    void Init() {}
};

}  // namespace game
