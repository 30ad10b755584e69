#pragma once
#include <vector>

#include "game/ui/SoundPack.h"

namespace game {

// The game's own sounds, synthesised on first use and kept for the run (every level reload would
// otherwise make them anew): one pack or more clips for every sound type, the battle music among
// them. Clips carry their type's name.
class SoundSet {
public:
    static const std::vector<SoundPack>& Packs();
    // The clips of one type (empty for None).
    static const std::vector<std::shared_ptr<eng::AudioClip>>& Clips(SoundType pType);
};

}  // namespace game
