#pragma once
#include <vector>

#include "game/ui/SoundPack.h"

namespace game {

// The game's own sounds, synthesised on first use and kept for the run (every level reload would
// otherwise make them anew): one pack or more clips for every sound type, the battle music among
// them. Clips carry their type's name.
class SoundSet {
public:
    // Starts making the sounds on a thread of their own (they depend on nothing else), so a
    // start-up with other work meanwhile, such as opening the window, does not wait for them.
    static void Prepare();
    // Waits for what Prepare began, or makes the sounds now.
    static const std::vector<SoundPack>& Packs();
    // The clips of one type (empty for None).
    static const std::vector<std::shared_ptr<eng::AudioClip>>& Clips(SoundType pType);
};

}  // namespace game
