#pragma once
#include <memory>

namespace eng {
class AudioClip;
}

namespace game {

// The title screen's music: a calm loop of soft chords and a music-box line, apart from the
// battle's march, that loops without a seam (every note ends inside the loop).
class MenuMusic {
public:
    static constexpr float BEATS_PER_MINUTE = 84.0f;
    static constexpr int BARS = 4;
    static std::shared_ptr<eng::AudioClip> Make();
};

}  // namespace game
