#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BattlePlay.h"
#include "GameDriver.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"
#include "support/GameSetup.h"

namespace rendertest {
namespace {

// A backend that keeps what was started, when, how loud and until when, so the sum of every
// voice can be worked out afterwards as the speaker would get it.
class MixingBackend : public eng::AudioBackend {
public:
    struct Voice {
        const eng::AudioClip* Clip = nullptr;
        float Volume = 1.0f;
        bool Loop = false;
        double Start = 0.0, End = 1e18;
    };

    void Start(int pVoice, const eng::AudioClip& pClip, float pVolume, bool pLoop) override {
        Stop(pVoice);
        mVoices.push_back({&pClip, pVolume, pLoop, eng::Time::GameTime()});
        mOpen[pVoice] = mVoices.size() - 1;
    }
    void Stop(int pVoice) override {
        if (auto it = mOpen.find(pVoice); it != mOpen.end()) {
            mVoices[it->second].End = eng::Time::GameTime();
            mOpen.erase(it);
        }
    }
    void SetVolume(int pVoice, float pVolume) override {
        if (auto it = mOpen.find(pVoice); it != mOpen.end()) mVoices[it->second].Volume = pVolume;
    }
    // Held voices count as sounding: the sum is then the loudest it could be.
    void SetPaused(bool) override {}

    // The loudest moment of the sum from pFrom to pTo game seconds, full scale being 1.
    double Peak(double pFrom, double pTo, int pRate) const {
        const size_t n = static_cast<size_t>((pTo - pFrom) * pRate);
        std::vector<float> mix(n, 0.0f);
        for (const Voice& v : mVoices) {
            const auto& s = v.Clip->Samples();
            if (s.empty()) continue;
            const size_t channels = static_cast<size_t>(v.Clip->GetChannels());
            const double step = static_cast<double>(v.Clip->GetFrequency()) / pRate;
            const double length = v.Loop ? 1e18 : v.Clip->GetLength();
            const double end = std::min({v.End, v.Start + length, pTo});
            const size_t first = static_cast<size_t>(std::max(0.0, (v.Start - pFrom) * pRate));
            const size_t last = std::min(n, static_cast<size_t>(std::max(0.0, (end - pFrom) * pRate)));
            for (size_t i = first; i < last; ++i) {
                const double t = pFrom + static_cast<double>(i) / pRate;
                const size_t at = (static_cast<size_t>((t - v.Start) * pRate * step) * channels) % s.size();
                mix[i] += v.Volume * static_cast<float>(s[at]) / 32767.0f;
            }
        }
        double peak = 0.0;
        for (float m : mix) peak = std::max(peak, static_cast<double>(std::fabs(m)));
        return peak;
    }
    size_t Started() const { return mVoices.size(); }

private:
    std::vector<Voice> mVoices;
    std::map<int, size_t> mOpen;
};

class BattleSoundTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::PrepareGame(TempDir());
        auto backend = std::make_unique<MixingBackend>();
        mMix = backend.get();
        eng::AudioSystem::SetBackend(std::move(backend));
    }
    void TearDown() override {
        eng::AudioSystem::SetBackend(nullptr);
        EngineTest::TearDown();
    }
    MixingBackend* mMix = nullptr;
};

// The largest battle, music on: blows, arrows and deaths by the dozen in the same moments, and
// their sum, music included, never reaches full scale.
TEST_F(BattleSoundTest, TheLargestBattleNeverClips) {
    // From level 21 on, 15 to 20 enemies of every grade: the most soldiers a level fields.
    Launch(21);
    PlayToTheFight(40);
    const double from = eng::Time::GameTime();
    const size_t before = mMix->Started();
    for (int frame = 0; frame < 60 * 240 && GameDriver::Phase() == "battle"; ++frame) RunFrames(1);
    const double to = eng::Time::GameTime();
    ASSERT_NE(GameDriver::Phase(), "battle") << "the battle did not end";
    EXPECT_GT(mMix->Started() - before, 100u) << "a large battle is heard";
    EXPECT_LT(mMix->Peak(from, to, 22050), 0.98);
}

}  // namespace
}  // namespace rendertest
