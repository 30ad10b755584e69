#pragma once

namespace game {

// Lets the advertising layer hold all audio while an advertisement shows.
class AudioAdaper {
public:
    static void Pause();
    // Both resume the audio as the player's sound switch says: a player who switched the sound
    // off stays silent after an advertisement.
    static void Reset();
    static void SetGameSound();
};

}  // namespace game
