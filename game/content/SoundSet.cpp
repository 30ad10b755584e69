#include "game/content/SoundSet.h"

#include <array>
#include <future>
#include <mutex>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "game/content/BattleMusic.h"
#include "game/content/MenuMusic.h"
#include "game/content/SynthVoices.h"
#include "game/ui/SoundType.h"

namespace game {
namespace {

using eng::Synth;
using Voice = Synth::Voice;
using Wave = Synth::Wave;
using Clip = std::shared_ptr<eng::AudioClip>;

constexpr int RATE = 22050;

// A fist or blade landing: a dull thud under a short slap. Variants differ in pitch.
Clip KickNormal(int pVariant) {
    Synth s(0.16f, RATE);
    const float pitch = 1.0f + 0.12f * static_cast<float>(pVariant);
    s.Add(Glide(Tone(Wave::Sine, 0.0f, 0.15f, 170.0f * pitch, 0.9f, 0.045f), 55.0f));
    s.Add(Noise(0.0f, 0.06f, 0.6f, 0.018f, 2600.0f, 300.0f, 11u + static_cast<std::uint32_t>(pVariant)));
    return s.ToClip(SoundTypeName(SoundType::Kick_Normal), 0.4f);
}

// An arrow biting into its target: a dry tick and a small low knock.
Clip ArrowHit(int pVariant) {
    Synth s(0.1f, RATE);
    s.Add(Noise(0.0f, 0.03f, 0.7f, 0.008f, 6000.0f, 1500.0f, 31u + static_cast<std::uint32_t>(pVariant)));
    s.Add(Glide(Tone(Wave::Sine, 0.0f, 0.09f, 320.0f + 40.0f * static_cast<float>(pVariant), 0.6f, 0.03f), 140.0f));
    return s.ToClip(SoundTypeName(SoundType::Arrow_Hit), 0.4f);
}

// A soldier passing the door: a wooden knock with a bright chime that says "made it".
Clip KickDoor() {
    Synth s(0.35f, RATE);
    s.Add(Glide(Tone(Wave::Sine, 0.0f, 0.08f, 200.0f, 0.7f, 0.03f), 120.0f));
    s.Add(Tone(Wave::Triangle, 0.01f, 0.32f, 1046.5f, 0.35f, 0.09f));
    s.Add(Tone(Wave::Sine, 0.01f, 0.32f, 1568.0f, 0.2f, 0.07f));
    return s.ToClip(SoundTypeName(SoundType::Kick_Door), 0.4f);
}

// A soldier falling: a pitch that drops away under a puff. Enemies fall higher and quicker than
// friends, so the ear tells which side lost one.
Clip Death(SoundType pType, float pHertz, float pSeconds, Wave pShape, std::uint32_t pSeed) {
    Synth s(pSeconds + 0.02f, RATE);
    Voice fall = Glide(Tone(pShape, 0.0f, pSeconds, pHertz, 0.55f, pSeconds * 0.45f), pHertz * 0.3f);
    fall.LowPass = 2200.0f;
    s.Add(fall);
    s.Add(Noise(0.0f, pSeconds * 0.6f, 0.5f, pSeconds * 0.2f, 1400.0f, 150.0f, pSeed));
    return s.ToClip(SoundTypeName(pType), 0.4f);
}

// Splinters: many tiny cracks spread over the length.
Clip CrumbleWood() {
    Synth s(0.45f, RATE);
    for (int i = 0; i < 14; ++i) {
        const float at = 0.028f * static_cast<float>(i) + 0.006f * static_cast<float>((i * 7) % 5);
        s.Add(Noise(at, 0.04f, 0.9f - 0.04f * static_cast<float>(i), 0.008f, 3200.0f, 500.0f, 101u + static_cast<std::uint32_t>(i)));
    }
    s.Add(Glide(Tone(Wave::Triangle, 0.0f, 0.12f, 180.0f, 0.5f, 0.04f), 110.0f));
    return s.ToClip(SoundTypeName(SoundType::Crumble_Wood), 0.45f);
}

// Pottery: high rings struck at once, over a bright hiss.
Clip CrumblePot() {
    Synth s(0.4f, RATE);
    const std::array<float, 5> rings{1870.0f, 2440.0f, 2960.0f, 3320.0f, 2210.0f};
    for (size_t i = 0; i < rings.size(); ++i)
        s.Add(Tone(Wave::Sine, 0.018f * static_cast<float>(i), 0.3f, rings[i], 0.35f, 0.06f));
    s.Add(Noise(0.0f, 0.2f, 0.5f, 0.04f, 9000.0f, 3000.0f, 211u));
    return s.ToClip(SoundTypeName(SoundType::Crumble_Pot), 0.4f);
}

// A wall coming down: a long low rumble with stones knocking through it.
Clip CrumbleWall() {
    Synth s(1.3f, RATE);
    s.Add(Noise(0.0f, 1.25f, 1.0f, 0.45f, 260.0f, 30.0f, 307u));
    s.Add(Glide(Tone(Wave::Sine, 0.0f, 0.6f, 70.0f, 0.7f, 0.2f), 36.0f));
    for (int i = 0; i < 10; ++i)
        s.Add(Noise(0.05f + 0.1f * static_cast<float>(i), 0.05f, 0.6f, 0.015f, 1500.0f, 200.0f, 331u + static_cast<std::uint32_t>(i)));
    return s.ToClip(SoundTypeName(SoundType::Crumble_Wall), 0.6f);
}

// A splash and a few bubbles rising.
Clip FallWater() {
    Synth s(0.6f, RATE);
    Voice splash = Noise(0.0f, 0.45f, 0.9f, 0.12f, 4500.0f, 200.0f, 401u);
    splash.LowPassEnd = 500.0f;
    s.Add(splash);
    for (int i = 0; i < 4; ++i) {
        const float at = 0.12f + 0.08f * static_cast<float>(i);
        s.Add(Glide(Tone(Wave::Sine, at, 0.06f, 380.0f + 90.0f * static_cast<float>(i), 0.35f, 0.03f), 900.0f));
    }
    return s.ToClip(SoundTypeName(SoundType::Fall_Water), 0.45f);
}

// A blast: a deep boom with a noisy tail that darkens.
Clip BombExplode() {
    Synth s(1.1f, RATE);
    Voice blast = Noise(0.0f, 1.05f, 1.0f, 0.3f, 1800.0f, 25.0f, 503u);
    blast.LowPassEnd = 160.0f;
    blast.Drive = 1.5f;
    s.Add(blast);
    Voice boom = Glide(Tone(Wave::Sine, 0.0f, 0.7f, 90.0f, 1.0f, 0.22f), 32.0f);
    boom.Drive = 2.0f;
    s.Add(boom);
    return s.ToClip(SoundTypeName(SoundType::Bomb_Explode), 0.65f);
}

// The board sliding: air rushing, opening up and closing again.
Clip SwipeSound() {
    Synth s(0.22f, RATE);
    Voice air = Noise(0.0f, 0.22f, 0.9f, 0.0f, 700.0f, 250.0f, 601u);
    air.LowPassEnd = 4200.0f;
    air.Attack = 0.09f;
    air.Release = 0.12f;
    s.Add(air);
    return s.ToClip(SoundTypeName(SoundType::Swipe), 0.3f);
}

// Blocks coming to rest: a soft wooden tap.
Clip LandSound() {
    Synth s(0.09f, RATE);
    s.Add(Glide(Tone(Wave::Sine, 0.0f, 0.08f, 150.0f, 0.8f, 0.025f), 95.0f));
    s.Add(Noise(0.0f, 0.03f, 0.4f, 0.008f, 1800.0f, 200.0f, 701u));
    return s.ToClip(SoundTypeName(SoundType::Land), 0.3f);
}

// A merge into pGrade: a bell that climbs a major scale with the grade.
Clip MergeSound(int pGrade) {
    static constexpr std::array<float, 10> STEPS{0, 2, 4, 5, 7, 9, 11, 12, 14, 16};
    const float hertz = Synth::Note(523.25f, STEPS[static_cast<size_t>(pGrade - 1)]);
    Synth s(0.5f, RATE);
    s.Add(Tone(Wave::Sine, 0.0f, 0.48f, hertz, 0.6f, 0.16f));
    s.Add(Tone(Wave::Sine, 0.0f, 0.3f, hertz * 2.0f, 0.25f, 0.08f));
    s.Add(Tone(Wave::Triangle, 0.0f, 0.2f, hertz * 3.01f, 0.12f, 0.05f));
    s.Add(Glide(Tone(Wave::Sine, 0.0f, 0.05f, hertz * 0.5f, 0.3f, 0.02f), hertz));
    return s.ToClip(SoundTypeName(SoundType::Merge), 0.45f);
}

// A block appearing: a quick upward pop.
Clip NewBlockSound() {
    Synth s(0.09f, RATE);
    s.Add(Glide(Tone(Wave::Sine, 0.0f, 0.08f, 320.0f, 0.8f, 0.035f), 980.0f));
    return s.ToClip(SoundTypeName(SoundType::New_Block), 0.28f);
}

// The charge: two brassy horn calls, the second held.
Clip FightSound() {
    Synth s(1.15f, RATE);
    const auto horn = [&s](float pStart, float pLength, float pHertz) {
        for (float detune : {1.0f, 1.006f, 0.497f}) {
            Voice v = Tone(Wave::Saw, pStart, pLength, pHertz * detune, detune < 0.9f ? 0.35f : 0.4f, 0.0f);
            v.Attack = 0.05f;
            v.Release = 0.12f;
            v.LowPass = 1700.0f;
            v.VibratoHertz = 5.5f;
            v.VibratoDepth = 0.006f;
            v.Drive = 0.6f;
            s.Add(v);
        }
    };
    horn(0.0f, 0.28f, 196.0f);
    horn(0.32f, 0.8f, 293.66f);
    return s.ToClip(SoundTypeName(SoundType::Fight), 0.55f);
}

// Victory: a bright rising arpeggio ending on a held chord.
Clip WinSound() {
    Synth s(1.35f, RATE);
    const std::array<float, 4> notes{523.25f, 659.25f, 783.99f, 1046.5f};
    for (size_t i = 0; i < notes.size(); ++i) {
        const float at = 0.11f * static_cast<float>(i);
        const bool last = i + 1 == notes.size();
        s.Add(Tone(Wave::Triangle, at, last ? 1.2f : 0.3f, notes[i], 0.5f, last ? 0.45f : 0.12f));
        s.Add(Tone(Wave::Sine, at, last ? 1.2f : 0.3f, notes[i] * 2.0f, 0.15f, last ? 0.3f : 0.08f));
    }
    for (float chord : {523.25f, 659.25f, 783.99f})
        s.Add(Tone(Wave::Sine, 0.33f, 1.0f, chord, 0.22f, 0.5f));
    return s.ToClip(SoundTypeName(SoundType::Win), 0.55f);
}

// Defeat: a slow falling line in a dark tone.
Clip LoseSound() {
    Synth s(1.6f, RATE);
    const std::array<float, 4> notes{392.0f, 369.99f, 349.23f, 293.66f};
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        Voice v = Tone(Wave::Square, 0.3f * static_cast<float>(i), last ? 0.7f : 0.28f, notes[i], 0.35f, last ? 0.35f : 0.0f);
        v.LowPass = 1100.0f;
        v.Release = 0.08f;
        if (last) {
            v.VibratoHertz = 4.0f;
            v.VibratoDepth = 0.01f;
        }
        s.Add(v);
        s.Add(Tone(Wave::Sine, 0.3f * static_cast<float>(i), last ? 0.7f : 0.28f, notes[i] * 0.5f, 0.3f, 0.3f));
    }
    return s.ToClip(SoundTypeName(SoundType::Lose), 0.5f);
}

// A panel button: a short clean tick.
Clip ClickSound() {
    Synth s(0.05f, RATE);
    s.Add(Tone(Wave::Sine, 0.0f, 0.045f, 1250.0f, 0.7f, 0.01f));
    s.Add(Noise(0.0f, 0.01f, 0.3f, 0.003f, 9000.0f, 4000.0f, 901u));
    return s.ToClip(SoundTypeName(SoundType::Click), 0.3f);
}

// The board stuck: two falling buzzy notes, a gentle "no".
Clip StuckSound() {
    Synth s(0.5f, RATE);
    for (const auto& [at, hertz] : {std::pair{0.0f, 392.0f}, std::pair{0.2f, 311.13f}}) {
        Voice v = Tone(Wave::Square, at, 0.22f, hertz, 0.35f, 0.08f);
        v.LowPass = 1400.0f;
        v.Release = 0.05f;
        s.Add(v);
        s.Add(Tone(Wave::Sine, at, 0.22f, hertz * 0.5f, 0.3f, 0.08f));
    }
    return s.ToClip(SoundTypeName(SoundType::Stuck), 0.4f);
}

// Our base falling: the wall's rumble under a low horn that sinks, darker than the enemy's fall.
Clip BaseFallSound() {
    Synth s(1.6f, RATE);
    s.Add(Noise(0.0f, 1.4f, 0.9f, 0.5f, 220.0f, 25.0f, 1307u));
    for (float detune : {1.0f, 1.008f}) {
        Voice horn = Glide(Tone(Wave::Saw, 0.05f, 1.3f, 146.83f * detune, 0.35f, 0.5f), 98.0f * detune);
        horn.LowPass = 800.0f;
        horn.Attack = 0.06f;
        s.Add(horn);
    }
    for (int i = 0; i < 8; ++i)
        s.Add(Noise(0.1f + 0.12f * static_cast<float>(i), 0.05f, 0.5f, 0.015f, 1200.0f, 180.0f,
                    1331u + static_cast<std::uint32_t>(i)));
    return s.ToClip(SoundTypeName(SoundType::Base_Fall), 0.6f);
}

std::vector<SoundPack> MakePacks() {
    std::vector<SoundPack> packs;
    packs.push_back({SoundType::Kick_Normal, {KickNormal(0), KickNormal(1), KickNormal(2)}});
    packs.push_back({SoundType::Kick_Door, {KickDoor()}});
    packs.push_back({SoundType::Enemy_Die, {Death(SoundType::Enemy_Die, 620.0f, 0.24f, Wave::Square, 201u),
                                            Death(SoundType::Enemy_Die, 560.0f, 0.26f, Wave::Square, 202u)}});
    packs.push_back({SoundType::Crumble_Wood, {CrumbleWood()}});
    packs.push_back({SoundType::Crumble_Pot, {CrumblePot()}});
    packs.push_back({SoundType::Crumble_Wall, {CrumbleWall()}});
    packs.push_back({SoundType::Fall_Water, {FallWater()}});
    packs.push_back({SoundType::Bomb_Explode, {BombExplode()}});
    packs.push_back({SoundType::Swipe, {SwipeSound()}});
    packs.push_back({SoundType::Land, {LandSound()}});
    SoundPack merge{SoundType::Merge, {}};
    for (int grade = 1; grade <= 10; ++grade) merge.myClips.push_back(MergeSound(grade));
    packs.push_back(std::move(merge));
    packs.push_back({SoundType::New_Block, {NewBlockSound()}});
    packs.push_back({SoundType::Fight, {FightSound()}});
    packs.push_back({SoundType::Win, {WinSound()}});
    packs.push_back({SoundType::Lose, {LoseSound()}});
    packs.push_back({SoundType::Click, {ClickSound()}});
    packs.push_back({SoundType::Music_Battle, {BattleMusic::Make()}});
    packs.push_back({SoundType::Friend_Die, {Death(SoundType::Friend_Die, 392.0f, 0.34f, Wave::Triangle, 251u)}});
    packs.push_back({SoundType::Arrow_Hit, {ArrowHit(0), ArrowHit(1)}});
    packs.push_back({SoundType::Stuck, {StuckSound()}});
    packs.push_back({SoundType::Music_Menu, {MenuMusic::Make()}});
    packs.push_back({SoundType::Base_Fall, {BaseFallSound()}});
    return packs;
}

// The sounds once made; Prepare or the first Packs starts them, exactly once.
std::shared_future<std::vector<SoundPack>>& Making() {
    static std::shared_future<std::vector<SoundPack>> sMaking;
    return sMaking;
}

std::once_flag& Started() {
    static std::once_flag sStarted;
    return sStarted;
}

}  // namespace

void SoundSet::Prepare() {
    std::call_once(Started(), [] { Making() = std::async(std::launch::async, MakePacks).share(); });
}

const std::vector<SoundPack>& SoundSet::Packs() {
    std::call_once(Started(), [] {
        std::promise<std::vector<SoundPack>> made;
        made.set_value(MakePacks());
        Making() = made.get_future().share();
    });
    return Making().get();
}

const std::vector<Clip>& SoundSet::Clips(SoundType pType) {
    static const std::vector<Clip> sNone;
    for (const SoundPack& pack : Packs())
        if (pack.myType == pType) return pack.myClips;
    return sNone;
}

}  // namespace game
