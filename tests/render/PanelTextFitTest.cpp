#include <functional>
#include <string>
#include <vector>

#include "BattlePlay.h"
#include "RenderFixture.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "game/ui/PanelDebug.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelQuit.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/PanelWin.h"
#include "game/ui/ReadingSettings.h"
#include "game/ui/UIManager.h"
#include "render/CanvasDrawer.h"
#include "support/GameSetup.h"

namespace rendertest {
namespace {

class PanelTextFitTest : public GameRenderFixture {
protected:
    void TearDown() override {
        eng::Device::SetLanguageCode("");
        eng::Canvas::SetTextScale(1.0f);
        RenderFixture::TearDown();
    }
};

// On the smallest phone window, at the largest text size, in each of the three languages, every
// text of every panel lies inside the window and inside its own box (the renderer's shrinking to
// fit included): nothing runs off a button, a plate or the screen.
TEST_F(PanelTextFitTest, EveryPanelFitsASmallPhoneAtTheLargestTextInEveryLanguage) {
    const glm::ivec2 phone(360, 640);
    using Open = std::function<void()>;
    const std::vector<std::pair<const char*, Open>> panels = {
        {"PanelMain", [] { game::UIManager::Open<game::PanelMain>(); }},
        {"PanelGame", [] {
             if (auto* p = game::UIManager::Open<game::PanelGame>()) {
                 p->SetArmy(1234, 5678);
                 p->ShowStuckTip(true);
             }
         }},
        {"PanelWin", [] {
             if (auto* p = game::UIManager::Open<game::PanelWin>()) p->ShowResult(123, 4567, 8910);
         }},
        {"PanelLose", [] {
             if (auto* p = game::UIManager::Open<game::PanelLose>()) p->ShowResult(123, 4567, 8910);
         }},
        {"PanelPause", [] { game::UIManager::Open<game::PanelPause>(); }},
        {"PanelSettings", [] { game::UIManager::Open<game::PanelSettings>(); }},
        {"PanelDebug", [] { game::UIManager::Open<game::PanelDebug>(); }},
        {"PanelQuit", [] { game::UIManager::Open<game::PanelQuit>(); }},
    };
    for (const char* language : game::ReadingSettings::LANGUAGES) {
        SCOPED_TRACE(language);
        game::ReadingSettings::SetLanguage(language);
        game::ReadingSettings::SetTextSize(150);
        Launch(1);  // the language shows from the scene load on
        for (const auto& [name, open] : panels) {
            SCOPED_TRACE(name);
            open();
            RunFrames(30);  // every panel's opening tween is over
            DrawAt(phone, true);
            int texts = 0;
            for (const render::CanvasDrawer::DrawnText& t : mRenderer->Canvas().LastTexts()) {
                ++texts;
                const glm::vec2 end = t.TopLeft + t.Size;
                EXPECT_TRUE(t.TopLeft.x >= -1.0f && t.TopLeft.y >= -1.0f && end.x <= phone.x + 1.0f &&
                            end.y <= phone.y + 1.0f)
                    << "\"" << t.Text << "\" leaves the window";
                EXPECT_LE(t.Size.x, t.BoxSize.x * 1.02f + 2.0f) << "\"" << t.Text << "\" is wider than its box";
                EXPECT_LE(t.Size.y, t.BoxSize.y * 1.35f + 2.0f) << "\"" << t.Text << "\" is taller than its box";
            }
            EXPECT_GT(texts, 0);
        }
    }
}

}  // namespace
}  // namespace rendertest
