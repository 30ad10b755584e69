/*
 * Opens six of the game's panels in turn, lays each out at four screen shapes, and checks in the
 * drawn pixels that a yellow ring surrounds the focused button. For each shape the screen size is
 * set first, then focus is synced and the ring switched on, and only then are the button's
 * rectangle and the picture taken. The rectangle is converted from canvas to window pixels, and
 * RingRound searches the picture around it.
 */
#include <cstdlib>
#include <functional>
#include <string>

#include "BattlePlay.h"
#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIFocus.h"
#include "engine/ui/UIRect.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelQuit.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/PanelWin.h"
#include "game/ui/UIManager.h"
#include "render/CanvasLayout.h"
#include "support/GameSetup.h"

namespace {

// The keyboard's ring on every panel at phone, desktop and wide shapes: drawn all round the
// focused button (for the main panel's screen-wide start, round its words) and inside the picture.
// GL_SHOTS_DIR, when set, receives the pictures.
class FocusRingPictureTest : public rendertest::GameRenderFixture {
protected:
    // No entry in the test's shapes is wider or taller than this; the last one equals it.
    glm::ivec2 WindowSize() const override { return {2560, 1080}; }
};

// The ring's bright band: a share of the pixels on each side of pBox (window pixels, y down)
// just outside it.
bool RingRound(const render::Image& pImage, const glm::vec2& pMin, const glm::vec2& pMax) {
    // Yellow means strong red and green with little blue. A point outside the picture counts as
    // not bright, so a ring cut off by the window's edge fails the check.
    auto bright = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= pImage.Width || y >= pImage.Height) return false;
        const std::uint8_t* p = pImage.Rgba.data() + (static_cast<size_t>(y) * pImage.Width + x) * 4;
        return p[0] > 220 && p[1] > 200 && p[2] < 120;
    };
    // Along each side, somewhere within 40 px outside the box, the band is found.
    auto side = [&](glm::vec2 pFrom, glm::vec2 pTo, glm::vec2 pOut) {
        int hits = 0, tries = 0;
        for (float t = 0.1f; t <= 0.9f; t += 0.1f, ++tries) {
            const glm::vec2 at = pFrom + (pTo - pFrom) * t;
            for (int d = -4; d <= 40; ++d)
                if (bright(static_cast<int>(at.x + pOut.x * d), static_cast<int>(at.y + pOut.y * d))) {
                    ++hits;
                    break;
                }
        }
        // One probe may miss. Comparing with the counted tries keeps this right whether or not
        // rounding in t lets the 0.9 step run.
        return hits >= tries - 1;
    };
    return side(pMin, {pMax.x, pMin.y}, {0, -1}) && side({pMin.x, pMax.y}, pMax, {0, 1}) &&
           side(pMin, {pMin.x, pMax.y}, {-1, 0}) && side({pMax.x, pMin.y}, pMax, {1, 0});
}

TEST_F(FocusRingPictureTest, TheRingGoesRoundTheFocusedButtonOfEveryPanel) {
    rendertest::Launch(1);
    game::UIManager* ui = game::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    struct Panel {
        std::string Name;
        std::function<game::BasePanel*()> Open;
    };
    const Panel panels[] = {
        {"main", [&] { return ui->OpenUI<game::PanelMain>(); }},
        {"settings", [&] { return ui->OpenUI<game::PanelSettings>(); }},
        {"quit", [&] { return ui->OpenUI<game::PanelQuit>(); }},
        {"pause", [&] { return ui->OpenUI<game::PanelPause>(); }},
        {"win", [&] { return ui->OpenUI<game::PanelWin>(); }},
        {"lose", [&] { return ui->OpenUI<game::PanelLose>(); }},
    };
    const glm::ivec2 shapes[] = {{360, 640}, {540, 960}, {1280, 720}, {2560, 1080}};
    for (const Panel& p : panels) {
        game::BasePanel* panel = p.Open();
        ASSERT_NE(panel, nullptr) << p.Name;
        for (const glm::ivec2& s : shapes) {
            const std::string name = p.Name + "-" + std::to_string(s.x) + "x" + std::to_string(s.y);
            SCOPED_TRACE(name);
            eng::Device::SetScreenSize(s.x, s.y);
            ui->SyncFocus();
            eng::UIFocus::ShowRing(true);
            const eng::Button* focused = eng::UIFocus::Focused();
            ASSERT_NE(focused, nullptr);
            // The ring is measured against the button's focus frame where it has one, otherwise
            // against the button's own rectangle.
            const eng::UIRect* frame = focused->mFocusFrame ? focused->mFocusFrame.Get()
                                                            : focused->GetGameObject().GetComponent<eng::UIRect>();
            const eng::Rect r = frame->GetWorldRect();
            const render::CanvasLayout layout{glm::vec2(s)};
            // Canvas y grows upward and window y downward, so the rectangle's top edge, Y +
            // Height, gives the upper left corner a, and b is the lower right.
            const glm::vec2 a = layout.ToWindow({r.X, r.Y + r.Height}), b = layout.ToWindow({r.X + r.Width, r.Y});
            const render::Image shown = DrawAt(s, true);
            EXPECT_TRUE(RingRound(shown, a, b)) << "around " << focused->GetGameObject().GetName();
            // Without the variable nothing is written. With it, a picture that can't be saved
            // fails the test; a name looks like focus-pause-360x640.png.
            if (const char* dir = std::getenv("GL_SHOTS_DIR")) {
                EXPECT_TRUE(render::WritePng(std::string(dir) + "/focus-" + name + ".png", shown));
            }
        }
        panel->Close();
    }
}

}  // namespace
