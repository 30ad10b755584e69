#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BattlePlay.h"
#include "GameDriver.h"
#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/graphics/HealthBar.h"
#include "engine/graphics/ParticleBurst.h"
#include "game/battle/SoldierUnit.h"
#include "game/content/BattleTemplates.h"
#include "support/GameSetup.h"

namespace rendertest {
namespace {

struct Size {
    int W, H;
    std::string Name() const { return std::to_string(W) + "x" + std::to_string(H); }
};
// The phone sizes from small to large, and a desktop window.
const Size SIZES[] = {{540, 960}, {1080, 1920}, {360, 640}, {1280, 720}};
// Pictures with this many bars and bursts looked at are enough for one size.
constexpr int ENOUGH = 3;

struct Rect {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// The pixel box around a camera-facing rectangle of half extents pHalf (along the view's right
// and up) centred at pCentre.
Rect Around(const render::View& pView, const glm::vec3& pCentre, const glm::vec2& pHalf, const Size& pSize) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const glm::vec3 ndc = render::ToNdc(pView, pCentre + pView.Right * (sx * pHalf.x) + pView.Up * (sy * pHalf.y));
            const float px = (ndc.x + 1.0f) * 0.5f * static_cast<float>(pSize.W);
            const float py = (1.0f - ndc.y) * 0.5f * static_cast<float>(pSize.H);
            x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        }
    Rect r;
    r.X0 = std::clamp(static_cast<int>(x0) - 1, 0, pSize.W);
    r.X1 = std::clamp(static_cast<int>(x1) + 2, 0, pSize.W);
    r.Y0 = std::clamp(static_cast<int>(y0) - 1, 0, pSize.H);
    r.Y1 = std::clamp(static_cast<int>(y1) + 2, 0, pSize.H);
    return r;
}

// Pixels of the box that differ clearly between two pictures of the same frame.
int Changed(const render::Image& pA, const render::Image& pB, const Rect& pBox) {
    int n = 0;
    for (int y = pBox.Y0; y < pBox.Y1; ++y)
        for (int x = pBox.X0; x < pBox.X1; ++x) {
            const size_t i = (static_cast<size_t>(y) * pA.Width + x) * 4;
            const int d = std::abs(pA.Rgba[i] - pB.Rgba[i]) + std::abs(pA.Rgba[i + 1] - pB.Rgba[i + 1]) +
                          std::abs(pA.Rgba[i + 2] - pB.Rgba[i + 2]);
            n += d > 40;
        }
    return n;
}

// A death burst in its first moments, while its particles are many and large.
bool Fresh(const eng::ParticleBurst& pBurst, double pNow) {
    const double age = pNow - pBurst.mStartTime;
    const bool army = pBurst.mColor == game::BattleTemplates::ArmyColor(true) ||
                      pBurst.mColor == game::BattleTemplates::ArmyColor(false);
    return army && pBurst.IsActiveAndEnabled() && age > 0.12 && age < 0.4;
}

// A hurt soldier whose bar is fully shown.
const eng::HealthBar* ShownBar(const game::SoldierUnit& pSoldier, double pNow) {
    const eng::HealthBar* bar = pSoldier.GetComponent<eng::HealthBar>();
    return bar && bar->IsActiveAndEnabled() && bar->Fill() > 0.0f && bar->Fill() < 1.0f && bar->Opacity(pNow) > 0.9f
               ? bar
               : nullptr;
}

// Real pictures of levels 1, 10 and 20 at every window size the game is shown in, drawn from the
// same moments of one played battle: whatever a hurt soldier's bar and a fallen one's burst add to
// a picture must show where they stand, and no living soldier is outside it. GL_SHOTS_DIR, when
// set, receives one picture per level and size, the interface over it, for a person to look at.
class BattlePictureTest : public GameRenderFixture {
protected:
    glm::ivec2 WindowSize() const override { return {1280, 1920}; }

    render::Image Picture(const Size& pSize, bool pCanvas) { return DrawAt({pSize.W, pSize.H}, pCanvas); }

    struct Seen {
        int Bars = 0, Bursts = 0, Pictures = 0, Outside = 0;
        std::string Fault;
        // The picture, interface included, where the bursts showed most.
        render::Image Best;
        int BestShown = 0;
    };

    // Draws the frame three times: as it is, without bars, and without bars and bursts.
    void Look(const Size& pSize, Seen& pSeen) {
        const double now = eng::Time::GameTime();
        const render::Image whole = Picture(pSize, false);
        const render::View view = mRenderer->LastDrawList().Camera;
        ++pSeen.Pictures;
        const std::vector<game::SoldierUnit*> living = Living();
        for (const game::SoldierUnit* s : living) pSeen.Outside += !WhollyInPicture(view, *s);

        std::vector<std::pair<eng::HealthBar*, float>> bars;
        for (eng::HealthBar* b : eng::Runtime::FindObjectsOfType<eng::HealthBar>()) bars.emplace_back(b, b->mWidth);
        std::vector<std::pair<eng::ParticleBurst*, int>> bursts;
        for (eng::ParticleBurst* b : eng::Runtime::FindObjectsOfType<eng::ParticleBurst>()) bursts.emplace_back(b, b->mCount);
        for (auto& [b, w] : bars) b->mWidth = 0.0f;
        const render::Image noBars = Picture(pSize, false);
        for (auto& [b, n] : bursts) b->mCount = 0;
        const render::Image bare = Picture(pSize, false);
        for (auto& [b, w] : bars) b->mWidth = w;
        for (auto& [b, n] : bursts) b->mCount = n;

        for (const game::SoldierUnit* s : living) {
            const eng::HealthBar* bar = ShownBar(*s, now);
            if (!bar) continue;
            const glm::vec3 centre = s->GetTransform().GetPosition() + glm::vec3(0.0f, bar->mLift, 0.0f);
            const Rect box = Around(view, centre, glm::vec2(bar->mWidth * 0.55f, bar->mWidth * 0.12f), pSize);
            ++pSeen.Bars;
            if (Changed(whole, noBars, box) < 2 && pSeen.Fault.empty())
                pSeen.Fault = "no bar over " + s->GetGameObject().GetName();
        }
        int shown = 0, barsHere = 0;
        for (const auto& [b, n] : bursts) {
            if (!Fresh(*b, now)) continue;
            const glm::vec3 origin = b->GetTransform().GetPosition() + b->mOffset;
            ++pSeen.Bursts;
            const int changed = Changed(noBars, bare, Around(view, origin, glm::vec2(1.6f), pSize));
            shown += changed;
            if (changed < 4 && pSeen.Fault.empty())
                pSeen.Fault = "no burst where " + b->GetGameObject().GetName() + " is";
        }
        for (const game::SoldierUnit* s : living) barsHere += ShownBar(*s, now) != nullptr;
        if (std::getenv("GL_SHOTS_DIR") && barsHere > 0 && shown > pSeen.BestShown) {
            pSeen.BestShown = shown;
            pSeen.Best = Picture(pSize, true);
        }
    }
};

TEST_F(BattlePictureTest, BarsAndBurstsShowAndEverySoldierIsInThePictureAtEverySize) {
    struct Case {
        int Level;
        int Swipes;
    };
    // Level 21 on plays the built-in record: the largest crowds, of every grade.
    for (const Case c : {Case{1, 1}, Case{10, 20}, Case{21, 40}}) {
        SCOPED_TRACE("level " + std::to_string(c.Level));
        Launch(c.Level);
        PlayToTheFight(c.Swipes);
        RunSeconds(3.0);  // the camera has settled
        std::vector<Seen> seen(std::size(SIZES));
        int lastLook = -100;
        for (int frame = 0; frame < 60 * 240 && GameDriver::Phase() == "battle"; ++frame) {
            RunFrames(1);
            const double now = eng::Time::GameTime();
            bool hurt = false, fresh = false;
            for (const game::SoldierUnit* s : Living()) hurt = hurt || ShownBar(*s, now);
            for (const eng::ParticleBurst* b : eng::Runtime::FindObjectsOfType<eng::ParticleBurst>())
                fresh = fresh || Fresh(*b, now);
            const bool wanted = (fresh && seen[0].Bursts < ENOUGH) || (hurt && seen[0].Bars < ENOUGH);
            // Looks apart in time, and now and then one whatever the frame holds.
            if (!(wanted && frame - lastLook >= 20) && frame - lastLook < 90) continue;
            lastLook = frame;
            for (size_t i = 0; i < std::size(SIZES); ++i) Look(SIZES[i], seen[i]);
        }
        EXPECT_NE(GameDriver::Phase(), "battle") << "the battle did not end";
        for (size_t i = 0; i < std::size(SIZES); ++i) {
            SCOPED_TRACE(SIZES[i].Name());
            EXPECT_GT(seen[i].Pictures, 3);
            EXPECT_EQ(seen[i].Outside, 0);
            EXPECT_GT(seen[i].Bars, 0);
            EXPECT_GT(seen[i].Bursts, 0);
            EXPECT_TRUE(seen[i].Fault.empty()) << seen[i].Fault;
            if (const char* dir = std::getenv("GL_SHOTS_DIR"); dir && seen[i].BestShown > 0) {
                const std::string path =
                    std::string(dir) + "/battle-level" + std::to_string(c.Level) + "-" + SIZES[i].Name() + ".png";
                EXPECT_TRUE(render::WritePng(path, seen[i].Best)) << path;
            }
        }
    }
}

}  // namespace
}  // namespace rendertest
