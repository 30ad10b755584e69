#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "BattlePlay.h"
#include "GameDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleBurst.h"
#include "game/battle/SoldierUnit.h"
#include "game/content/BattleScene.h"
#include "game/content/BattleTemplates.h"
#include "game/content/CameraLens.h"
#include "render/DrawList.h"
#include "render/ViewMath.h"
#include "support/EngineTest.h"
#include "support/GameSetup.h"

namespace {

using namespace game;

constexpr float PORTRAIT = 9.0f / 16.0f;
constexpr float LANDSCAPE = 16.0f / 9.0f;

class BattleViewTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::PrepareGame(TempDir());
    }
};

// The field is what the battle camera sees with its lens open: its corners, at the feet and at
// the head of the tallest soldier, are inside the narrowest picture the game is shown in, and so
// in wider ones. (Closed in on a small fight, the lens still holds every living soldier.)
TEST_F(BattleViewTest, TheWholeFieldIsInTheBattlePicture) {
    rendertest::Launch(1);
    rendertest::PlayToTheFight(0);
    RunSeconds(3.5);  // the camera's move back is over
    eng::Camera* cam = eng::Camera::Main();
    ASSERT_NE(cam, nullptr);
    cam->mFieldOfView = CameraLens::ACROSS_FOV;
    cam->mHasFocus = false;
    const float nearZ = BattleScene::FIELD_NEAR_Z, farZ = BattleScene::FIELD_FAR_Z;
    const glm::vec3 corners[] = {{-BattleScene::FieldHalfWidth(nearZ), 0, nearZ},
                                 {BattleScene::FieldHalfWidth(nearZ), 0, nearZ},
                                 {-BattleScene::FieldHalfWidth(farZ), 0, farZ},
                                 {BattleScene::FieldHalfWidth(farZ), 0, farZ}};
    // A soldier against a corner: its centre one radius in from both edges, its head over it
    // (the smallest and the largest grade); and the ground at the corner itself.
    struct Body {
        float Radius;
        float Head;
    };
    for (float aspect : {PORTRAIT, LANDSCAPE}) {
        const render::View view = render::MakeView(*cam, aspect);
        for (const glm::vec3& c : corners) {
            EXPECT_TRUE(rendertest::InPicture(view, c)) << "aspect " << aspect << " corner " << c.x << "," << c.z;
            for (const Body b : {Body{0.3f, 1.35f}, Body{0.52f, 2.9f}}) {
                const glm::vec3 centre(c.x - std::copysign(b.Radius, c.x), 0.0f,
                                       c.z - std::copysign(b.Radius, c.z));
                EXPECT_TRUE(rendertest::InPicture(view, centre + glm::vec3(0, b.Head, 0)))
                    << "aspect " << aspect << " corner " << c.x << "," << c.z << " head " << b.Head;
            }
        }
    }
    // And the field is not much smaller than the picture: half a unit more to a side is outside.
    const render::View portrait = render::MakeView(*cam, PORTRAIT);
    EXPECT_FALSE(rendertest::InPicture(portrait, corners[0] + glm::vec3(-1.0f, 0, 0)));
    EXPECT_FALSE(rendertest::InPicture(portrait, corners[1] + glm::vec3(0, 0, 0.8f)));
}

// Played through, a short, a middling and a long battle keep every living soldier, feet and head,
// in the portrait and the landscape picture from the moment the camera has settled until one
// side is gone; every hurt soldier in it carries a bar, and the fallen leave bursts in their
// army's colour.
TEST_F(BattleViewTest, EverySoldierStaysInThePictureWithBarsWhenHurtAndBurstsWhenFallen) {
    struct Case {
        int Level;
        int Swipes;
    };
    for (const Case c : {Case{1, 1}, Case{10, 20}, Case{20, 40}}) {
        SCOPED_TRACE("level " + std::to_string(c.Level));
        rendertest::Launch(c.Level);
        rendertest::PlayToTheFight(c.Swipes);
        RunSeconds(3.0);
        int checks = 0, outside = 0, hurt = 0, bursts = 0;
        std::string first, unbarred;
        render::DrawList list;
        for (int frame = 0; frame < 60 * 240 && GameDriver::Phase() == "battle"; ++frame) {
            RunFrames(1);
            if (frame % 5) continue;
            render::CollectOptions options;
            options.Aspect = PORTRAIT;
            options.GameTime = eng::Time::GameTime();
            render::CollectScene(list, options);
            const render::View landscape = render::MakeView(*eng::Camera::Main(), LANDSCAPE);
            int barred = 0;
            for (SoldierUnit* s : rendertest::Living()) {
                ++checks;
                if (s->mCurHp < s->TotalHp) ++barred;
                if (rendertest::WhollyInPicture(list.Camera, *s) && rendertest::WhollyInPicture(landscape, *s)) continue;
                const glm::vec3 feet = s->GetTransform().GetPosition();
                if (outside++ == 0)
                    first = s->GetGameObject().GetName() + " at " + std::to_string(feet.x) + "," +
                            std::to_string(feet.z);
            }
            hurt += barred;
            // A bar is a frame and a fill; the bars the fallen leave have no fill.
            if (static_cast<int>(list.Overlay.size()) < 2 * barred && unbarred.empty())
                unbarred = std::to_string(barred) + " hurt, " + std::to_string(list.Overlay.size()) + " bar boxes";
            for (const eng::ParticleBurst* b : eng::Runtime::FindObjectsOfType<eng::ParticleBurst>())
                bursts += b->mColor == BattleTemplates::ArmyColor(true) || b->mColor == BattleTemplates::ArmyColor(false);
        }
        EXPECT_NE(GameDriver::Phase(), "battle") << "the battle did not end";
        EXPECT_GT(checks, 100);
        EXPECT_EQ(outside, 0) << "first outside: " << first;
        EXPECT_GT(hurt, 0);
        EXPECT_TRUE(unbarred.empty()) << unbarred;
        EXPECT_GT(bursts, 0);
    }
}

}  // namespace

namespace {

// The box round every living soldier (feet, head and body width) in a picture of pSize pixels.
glm::vec2 SpanOfTheFight(const render::View& pView, glm::vec2 pSize) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (SoldierUnit* s : rendertest::Living()) {
        const glm::vec3 feet = s->GetTransform().GetPosition();
        const float head = rendertest::HeadOf(*s);
        for (float dx : {-0.3f, 0.3f})
            for (float y : {0.0f, head}) {
                const glm::vec3 ndc = render::ToNdc(pView, feet + glm::vec3(dx, y, 0.0f));
                const glm::vec2 p = (glm::vec2(ndc) + 1.0f) * 0.5f * pSize;
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
    }
    return hi - lo;
}

// Two seconds into the first level's fight the soldiers of both sides fill a box that reads in a
// desktop window, whatever the draw of the enemies' places and the board's blocks.
TEST_F(BattleViewTest, TheFirstFightFillsABoxThatReadsInADesktopWindow) {
    const glm::vec2 window(1280.0f, 720.0f);
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        eng::Random::Seed(seed);
        rendertest::Launch(1);
        rendertest::PlayToTheFight(0);
        RunSeconds(2.0);
        const glm::vec2 span = SpanOfTheFight(render::MakeView(*eng::Camera::Main(), window.x / window.y), window);
        EXPECT_GE(std::max(span.x, span.y), 150.0f) << span.x << " x " << span.y;
    }
}

}  // namespace
