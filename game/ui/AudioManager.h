#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/foundation/S_MonoSingleton.h"
#include "game/ui/SoundType.h"
#include "game/ui/VibrateType.h"

namespace game {

// The battle scene's audio and vibration service. The sound switch silences all audio; vibration
// follows the saved "ToggleVibrate" setting, read on every request.
class AudioManager : public S_MonoSingleton<AudioManager> {
public:
    void Initialize() override;

    void SetSoundOn(bool pIsOn);
    bool IsSoundOn() const { return mIsSoundOn; }

    void PlayBGMusic(SoundType pType, float pVolumeScale = 1.0f);
    void StopBGMusic();
    void PlaySound(SoundType pType, float pVolumeScale = 1.0f);

    void Vibrate(VibrateType pType, float pIntensity);

private:
    bool mIsSoundOn = true;
};

}  // namespace game
