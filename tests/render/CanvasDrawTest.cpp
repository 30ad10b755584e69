#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"
#include "game/content/BattleCanvas.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/UIManager.h"
#include "render/AdOverlay.h"
#include "render/CanvasDrawer.h"
#include "render/QuadBatch.h"

namespace rendertest {
namespace {

class CanvasDrawTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
    }
};

TEST(CornerRadiusTest, RoundsByShape) {
    const glm::vec2 ref(1080, 1920);
    EXPECT_EQ(render::CornerRadius({1080, 1920}, ref), 0.0f);        // backdrop
    EXPECT_EQ(render::CornerRadius({900, 50}, ref), 25.0f);          // bar: pill
    EXPECT_EQ(render::CornerRadius({110, 110}, ref), 55.0f);         // spot: disc
    EXPECT_GT(render::CornerRadius({420, 160}, ref), 20.0f);         // button: soft corners
    EXPECT_LT(render::CornerRadius({420, 160}, ref), 80.0f);
}

// The in-level panel over a scene: its ratio bar fills from the left by the image's fill amount,
// and its texts are drawn.
TEST_F(CanvasDrawTest, InLevelPanelShowsRatioBarAndArmyNumbers) {
    AddCamera({0, 15, 15}, {70, 180, 0});
    eng::Runtime::BeginConstruction();
    game::BattleCanvas::Build();
    eng::Runtime::EndConstruction();
    RunFrames(1);
    game::PanelGame* panel = game::UIManager::Instance()->OpenUI<game::PanelGame>();
    ASSERT_NE(panel, nullptr);
    panel->SetArmy(30, 10);
    RunSeconds(0.5);  // the ratio tween
    panel->ShowFightBtn(true);
    const render::Image img = DrawWithCanvas();
    // The bar sits near the top: the friendly blue takes about three quarters of it from the left.
    const float barTop = 110.0f / 1920.0f, barBottom = 170.0f / 1920.0f;
    const float barLeft = (1080 - 900) / 2.0f / 1080.0f, barRight = 1.0f - barLeft;
    const float split = barLeft + (barRight - barLeft) * 0.75f;
    EXPECT_GT(ColourShare(img, 60, 130, 230, barLeft + 0.03f, split - 0.03f, barTop, barBottom), 0.5);
    EXPECT_GT(ColourShare(img, 220, 70, 60, split + 0.03f, barRight - 0.03f, barTop, barBottom), 0.5);
    // "30" in the friendly army text.
    EXPECT_GT(ColourShare(img, 120, 180, 255, 0.0f, 0.3f, 0.09f, 0.15f), 0.003);
    EXPECT_TRUE(render::WritePng(TempDir() + "/game.png", img));
}

// In Chinese: the CJK glyphs come from the fallback font.
TEST_F(CanvasDrawTest, SettingsOverMainPanelInChinese) {
    eng::Device::SetLanguageCode("zh-Hans");
    AddCamera({0, 15, 15}, {70, 180, 0});
    eng::Runtime::BeginConstruction();
    game::BattleCanvas::Build();
    eng::Runtime::EndConstruction();
    RunFrames(1);
    game::UIManager::Instance()->OpenUI<game::PanelMain>();
    game::UIManager::Instance()->OpenUI<game::PanelSettings>();
    RunFrames(1);
    const render::Image img = DrawWithCanvas();
    const render::ImageVariety v = render::MeasureVariety(img);
    EXPECT_GT(v.Colours, 30);
    EXPECT_TRUE(render::WritePng(TempDir() + "/settings.png", img));
    eng::Device::SetLanguageCode("");
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

using AdOverlayTest = RenderFixture;

// The countdown shows first; the close button only once it has run out, in the top right corner.
TEST_F(AdOverlayTest, CountdownThenACloseButton) {
    const glm::vec2 window(540, 960);
    glm::vec2 centre, size;
    render::AdOverlay::CloseButton(window, centre, size);
    EXPECT_TRUE(render::AdOverlay::HitsClose(window, centre));
    EXPECT_FALSE(render::AdOverlay::HitsClose(window, window * 0.5f));
    const auto draw = [&](double pElapsed) {
        render::AdView ad;
        ad.Rewarded = true;
        ad.WatchSeconds = 3.0;
        ad.Elapsed = pElapsed;
        ad.RewardGranted = pElapsed >= 3.0;
        const glm::ivec2 px = mWindow->DrawableSize();
        mRenderer->DrawScene(px, glm::vec2(0.0f), 0.0);
        render::AdOverlay::Draw(mRenderer->Quads(), mRenderer->Atlas(), glm::vec2(px), ad, pElapsed);
        mRenderer->FlushScreen(px);
        render::Image img = render::ReadBackBuffer(px);
        mWindow->Swap();
        return img;
    };
    render::AdView early;
    early.Elapsed = 1.0;
    EXPECT_FALSE(render::AdOverlay::CanClose(early));
    early.Elapsed = 3.0;
    EXPECT_TRUE(render::AdOverlay::CanClose(early));
    const render::Image counting = draw(1.0);
    const render::Image closable = draw(3.2);
    const float x0 = (centre.x - size.x * 0.3f) / window.x, x1 = (centre.x + size.x * 0.3f) / window.x;
    const float y0 = (centre.y - size.y * 0.3f) / window.y, y1 = (centre.y + size.y * 0.3f) / window.y;
    // The close button is a light pill; during the countdown the same place is dim.
    EXPECT_GT(ColourShare(closable, 242, 242, 247, x0, x1, y0, y1), 0.3);
    EXPECT_LT(ColourShare(counting, 242, 242, 247, x0, x1, y0, y1), 0.3);
    const std::string dir = TempDir();
    EXPECT_TRUE(render::WritePng(dir + "/counting.png", counting));
    EXPECT_TRUE(render::WritePng(dir + "/closable.png", closable));
}

// An opaque rectangle over the whole screen is drawn as a clear, and nothing queued under it shows;
// any backdrop that lets a pixel through (see-through, rounded, inset, soft) is drawn as a shape.
TEST_F(AdOverlayTest, OnlyAWholeOpaqueBackdropHidesWhatLiesUnder) {
    struct Case {
        const char* Name;
        glm::vec4 Color;
        float Radius, Softness, Inset;
        bool Hides;
    };
    const Case cases[] = {
        {"opaque", {0.1f, 0.2f, 0.8f, 1.0f}, 0.0f, 1.0f, 0.0f, true},
        {"see-through", {0.1f, 0.2f, 0.8f, 0.6f}, 0.0f, 1.0f, 0.0f, false},
        {"rounded", {0.1f, 0.2f, 0.8f, 1.0f}, 40.0f, 1.0f, 0.0f, false},
        {"inset", {0.1f, 0.2f, 0.8f, 1.0f}, 0.0f, 1.0f, 6.0f, false},
        {"soft", {0.1f, 0.2f, 0.8f, 1.0f}, 0.0f, 12.0f, 0.0f, false},
    };
    const glm::ivec2 px = mWindow->DrawableSize();
    const glm::vec2 screen(px);
    render::QuadBatch& q = mRenderer->Quads();
    for (const Case& c : cases) {
        mRenderer->SkipScene();
        // Red over the whole screen under the backdrop, a green square over it.
        q.Rect(screen * 0.5f, screen, glm::vec4(1, 0, 0, 1), 0.0f);
        q.Rect(screen * 0.5f, screen - glm::vec2(2.0f * c.Inset), c.Color, c.Radius, c.Softness);
        q.Rect(screen * 0.5f, glm::vec2(100.0f), glm::vec4(0, 1, 0, 1), 0.0f);
        mRenderer->FlushScreen(px);
        const render::Image img = render::ReadBackBuffer(px);
        mWindow->Swap();
        // The corners: all in the backdrop's colour only where it hides what lies under it.
        const double corner = ColourShare(img, 26, 51, 204, 0.0f, 0.02f, 0.0f, 0.02f);
        if (c.Hides) {
            EXPECT_EQ(corner, 1.0) << c.Name;
            EXPECT_EQ(ColourShare(img, 255, 0, 0, 0.0f, 1.0f), 0.0) << c.Name;
        } else {
            EXPECT_LT(corner, 1.0) << c.Name;
        }
        EXPECT_EQ(ColourShare(img, 0, 255, 0, 0.49f, 0.51f, 0.49f, 0.51f), 1.0) << c.Name;
    }
    // See-through red over the opaque backdrop: blended over the backdrop's colour.
    q.Rect(screen * 0.5f, screen, glm::vec4(0.1f, 0.2f, 0.8f, 1.0f), 0.0f);
    q.Rect(screen * 0.5f, screen, glm::vec4(1, 0, 0, 0.5f), 0.0f);
    mRenderer->FlushScreen(px);
    const render::Image img = render::ReadBackBuffer(px);
    mWindow->Swap();
    EXPECT_EQ(ColourShare(img, 140, 26, 102, 0.0f, 1.0f), 1.0);
}

// A large opaque rectangle is drawn in pieces (a solid inside, the edge band round it): no pixel of
// what lies under it may show between them, and its corners stay round.
TEST_F(AdOverlayTest, ALargeRoundedRectangleIsWholeInsideAndRoundAtItsCorners) {
    const glm::ivec2 px = mWindow->DrawableSize();
    const glm::vec2 screen(px);
    render::QuadBatch& q = mRenderer->Quads();
    mRenderer->SkipScene();
    q.Rect(screen * 0.5f, screen, glm::vec4(1, 0, 0, 1), 0.0f);
    // Odd sizes and a centre off the pixel grid put the seams between pixels' centres and on them.
    const glm::vec2 centre = screen * 0.5f + glm::vec2(0.37f, 0.5f), size(401.3f, 600.0f);
    q.Rect(centre, size, glm::vec4(0, 0, 1, 1), 40.0f);
    mRenderer->FlushScreen(px);
    const render::Image img = render::ReadBackBuffer(px);
    mWindow->Swap();
    const glm::vec2 lo = (centre - size * 0.5f) / screen, hi = (centre + size * 0.5f) / screen;
    const glm::vec2 in = glm::vec2(2.0f) / screen;  // a pixel's anti-aliased edge and one more
    EXPECT_EQ(ColourShare(img, 0, 0, 255, lo.x + in.x, hi.x - in.x, lo.y + 45.0f / screen.y, hi.y - 45.0f / screen.y), 1.0);
    EXPECT_EQ(ColourShare(img, 0, 0, 255, lo.x + 45.0f / screen.x, hi.x - 45.0f / screen.x, lo.y + in.y, hi.y - in.y), 1.0);
    // The corner's square, 6 pixels in, lies outside the rounding: red.
    EXPECT_EQ(ColourShare(img, 255, 0, 0, lo.x + in.x, lo.x + 6.0f / screen.x, lo.y + in.y, lo.y + 6.0f / screen.y), 1.0);
}

}  // namespace
}  // namespace rendertest
