#pragma once
#include <memory>

namespace eng {
class AudioClip;
}

namespace game {

// The battle's music: a short march that loops without a seam (every note ends inside the loop).
class BattleMusic {
public:
    static constexpr float BEATS_PER_MINUTE = 120.0f;
    static constexpr int BARS = 4;
    static std::shared_ptr<eng::AudioClip> Make();
};

}  // namespace game
