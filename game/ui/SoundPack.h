#pragma once
#include <memory>
#include <vector>

#include "game/ui/SoundType.h"

namespace eng {
class AudioClip;
}

namespace game {

// The clips of one sound type, set in the editor.
struct SoundPack {
    SoundType myType = SoundType::None;
    std::vector<std::shared_ptr<eng::AudioClip>> myClips;
};

}  // namespace game
