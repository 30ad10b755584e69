#include <cmath>
#include <string>
#include <vector>

#include "BattlePlay.h"
#include "GameDriver.h"
#include "RenderFixture.h"
#include "engine/device/Device.h"
#include "engine/graphics/TextMesh.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/board/BlockSlider.h"
#include "game/board/BlockUnit.h"
#include "render/Badge.h"
#include "support/GameSetup.h"

namespace rendertest {
namespace {

class GradeBadgeTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        testsupport::PrepareGame(TempDir());
    }

    // The window at pWidth x pHeight, with a renderer of its own (GL objects belong to the context).
    void Reopen(int pWidth, int pHeight) {
        mRenderer.reset();
        mWindow->Close();
        std::string err;
        ASSERT_TRUE(mWindow->Open("badge test", pWidth, pHeight, err)) << err;
        mRenderer = std::make_unique<render::Renderer>();
        ASSERT_TRUE(mRenderer->Init(err)) << err;
        eng::Device::SetScreenSize(pWidth, pHeight);
    }

    // Level 10 with the board after pSwipes swipes round the four ways (fewer when it gets stuck):
    // its new blocks come in two or three grades, so the board fills (level 1's are nearly all of
    // grade 1 and merge away).
    static void PlayTheBoard(int pSwipes) {
        Launch(10);
        ASSERT_NO_FATAL_FAILURE(TapAndSwipe(pSwipes, 60 * 60));
        RunSeconds(1.0);  // every block has grown in and every merge has popped
    }
};

bool Near(const std::uint8_t* pPixel, const glm::vec4& pColour) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(pPixel[c] - static_cast<int>(std::lround(pColour[c] * 255.0f))) > 40) return false;
    return true;
}

// From the merge camera, at the narrowest phone window, a tall one and a landscape one: every
// soldier block has its grade badge, whole inside the picture, with its disc in sight above and
// below the number, so neither the soldier in the row in front, nor the interface, nor another
// badge covers it.
TEST_F(GradeBadgeTest, EveryGradeBadgeIsInThePictureAndInSight) {
    struct Size {
        int W, H;
    };
    for (const Size s : {Size{360, 640}, Size{540, 960}, Size{1280, 720}}) {
        const std::string name = std::to_string(s.W) + "x" + std::to_string(s.H);
        SCOPED_TRACE(name);
        eng::Runtime::Reset();
        Reopen(s.W, s.H);
        PlayTheBoard(10);
        const game::BlockSlider* board = GameDriver::Board();
        ASSERT_NE(board, nullptr);
        const render::Image img = DrawWithCanvas();
        EXPECT_TRUE(render::WritePng(TempDir() + "/board-" + name + ".png", img));
        const render::DrawList& list = mRenderer->LastDrawList();
        size_t graded = 0;  // every block shows its grade, a weapon block its 0
        for (const auto& [coord, block] : board->mBlockDic) graded += block.Get() != nullptr;
        // Every enemy carries its grade too until the fight.
        const auto& enemies = game::EnemyManager::Instance()->mSoldierList;
        ASSERT_EQ(list.Badges.size(), graded + enemies.size());
        ASSERT_GE(graded, 5u) << "ten swipes leave more than the first blocks";
        // Enemies stand where they were dropped, some shoulder to shoulder: only the board's
        // badges, in their grid, must keep apart.
        ASSERT_FALSE(enemies.empty());
        const auto* enemyBadge = enemies.front()->GetGameObject().template GetComponentInChildren<eng::TextMesh>();
        ASSERT_NE(enemyBadge, nullptr);
        const eng::Color enemy = enemyBadge->mBadgeColor;
        const glm::vec4 enemyFill(enemy.R, enemy.G, enemy.B, enemy.A);

        const glm::vec2 picture(img.Width, img.Height);
        std::vector<render::BadgePlace> places;
        for (const render::WorldText& t : list.Badges) {
            const auto place = render::PlaceBadge(list.Camera, t, picture);
            ASSERT_TRUE(place.has_value()) << "grade " << t.Text;
            const float r = place->Diameter * 0.5f;
            EXPECT_GE(place->Diameter, render::BADGE_MIN_PIXELS) << "grade " << t.Text;
            EXPECT_TRUE(place->Centre.x - r >= 0 && place->Centre.x + r <= picture.x && place->Centre.y - r >= 0 &&
                        place->Centre.y + r <= picture.y)
                << "grade " << t.Text << " at " << place->Centre.x << "," << place->Centre.y;
            if (t.Fill == enemyFill) continue;  // an enemy's may sit over its neighbour's
            for (const float dy : {-0.32f, 0.32f}) {  // between the number and the ring
                const int x = static_cast<int>(std::lround(place->Centre.x));
                const int y = static_cast<int>(std::lround(place->Centre.y + dy * place->Diameter));
                ASSERT_TRUE(x >= 0 && x < img.Width && y >= 0 && y < img.Height);
                const std::uint8_t* p = img.Rgba.data() + (static_cast<size_t>(y) * img.Width + x) * 4;
                EXPECT_TRUE(Near(p, t.Fill)) << "grade " << t.Text << " covered at " << x << "," << y << ": "
                                             << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
            }
            places.push_back(*place);
        }
        EXPECT_EQ(places.size(), graded);
        for (size_t i = 0; i < places.size(); ++i)
            for (size_t j = i + 1; j < places.size(); ++j)
                EXPECT_GE(glm::length(places[i].Centre - places[j].Centre),
                          (places[i].Diameter + places[j].Diameter) * 0.5f)
                    << "badges " << i << " and " << j << " overlap";
    }
}

}  // namespace
}  // namespace rendertest

namespace {

// Where a badge goes needs no display: its size follows the view with a floor, it stays inside the
// picture, and it grows and shrinks with its object.
TEST(PlaceBadgeTest, SizeHasAFloorStaysInThePictureAndFollowsTheObjectsScale) {
    // Looking along +Z from the origin, 90 degrees high, in a 400 x 400 picture.
    const render::View v = render::MakeView({0, 0, 0}, glm::quat(1, 0, 0, 0), 90.0f, 1.0f, 0.1f, 100.0f);
    const glm::vec2 picture(400, 400);
    struct Case {
        const char* What;
        glm::vec3 At;
        float Height, Scale;
        bool Shown;
        glm::vec2 Centre;
        float Diameter;
    };
    const Case cases[] = {
        // At 10 units a unit spans a twentieth of the picture's height.
        {"near: as large as it looks", {0, 0, 10}, 2.0f, 1.0f, true, {200, 200}, 40.0f},
        {"far: the least size", {0, 0, 80}, 1.0f, 1.0f, true, {200, 200}, render::BADGE_MIN_PIXELS},
        {"at the left edge: pushed in", {-10, 0, 10}, 2.0f, 1.0f, true, {20, 200}, 40.0f},
        {"above the top: pushed in", {0, 100, 80}, 1.0f, 1.0f, true, {200, render::BADGE_MIN_PIXELS * 0.5f},
         render::BADGE_MIN_PIXELS},
        {"half grown, far: half the least size", {0, 0, 80}, 0.5f, 0.5f, true, {200, 200},
         render::BADGE_MIN_PIXELS * 0.5f},
        {"shrunk away", {0, 0, 10}, 0.0f, 0.0f, false, {}, 0.0f},
        {"behind the eye", {0, 0, -10}, 1.0f, 1.0f, false, {}, 0.0f},
    };
    for (const Case& c : cases) {
        render::WorldText t;
        t.Text = "7";
        t.Position = c.At;
        t.Height = c.Height;
        t.Scale = c.Scale;
        t.Color = glm::vec4(1.0f);
        const auto place = render::PlaceBadge(v, t, picture);
        ASSERT_EQ(place.has_value(), c.Shown) << c.What;
        if (!place) continue;
        EXPECT_NEAR(place->Centre.x, c.Centre.x, 0.5f) << c.What;
        EXPECT_NEAR(place->Centre.y, c.Centre.y, 0.5f) << c.What;
        EXPECT_NEAR(place->Diameter, c.Diameter, 0.5f) << c.What;
    }
}

}  // namespace
