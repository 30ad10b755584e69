#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BattlePlay.h"
#include "GameDriver.h"
#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/battle/Basement.h"
#include "game/content/BattleScene.h"
#include "game/battle/EnemyManager.h"
#include "game/board/BlockSlider.h"
#include "game/battle/SoldierUnit.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameManager.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelWin.h"
#include "game/ui/UIManager.h"
#include "render/DrawList.h"
#include "render/ViewMath.h"
#include "support/EngineTest.h"
#include "support/GameSetup.h"

namespace rendertest {
namespace {

struct Shape {
    int W, H;
    std::string Name() const { return std::to_string(W) + "x" + std::to_string(H); }
    float Aspect() const { return static_cast<float>(W) / static_cast<float>(H); }
};
// Two phone sizes and a desktop window; the layout rules also hold on a tall phone and a square.
const Shape SHAPES[] = {{540, 960}, {360, 640}, {1280, 720}};
const Shape LAYOUT_SHAPES[] = {{540, 960}, {360, 640}, {1280, 720}, {720, 1600}, {960, 960}, {2560, 1080}};

eng::Rect Union(const eng::Rect& a, const eng::Rect& b) {
    if (a.Width <= 0.0f) return b;
    const glm::vec2 lo = glm::min(a.Min(), b.Min()), hi = glm::max(a.Max(), b.Max());
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

std::string Text(const eng::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.X)) + "," + std::to_string(static_cast<int>(r.Y)) + " " +
           std::to_string(static_cast<int>(r.Width)) + "x" + std::to_string(static_cast<int>(r.Height)) + ")";
}

// Where the shapes of an object and its children lie on the canvas, as the view shows them.
eng::Rect OnCanvas(const render::View& pView, eng::GameObject& pObject) {
    const glm::vec2 canvas = eng::Canvas::Size();
    eng::Rect out;
    for (eng::MeshRenderer* m : pObject.GetComponentsInChildren<eng::MeshRenderer>()) {
        if (!m->IsActiveAndEnabled()) continue;
        const glm::mat4 world =
            render::ShapeMatrix(m->GetTransform().GetLocalToWorldMatrix(), m->mOffset, m->mEulerOffset, m->mSize);
        // The unit shapes' bounds: a plane is 10 x 10 and flat, capsules and cylinders 2 high.
        glm::vec3 half(0.5f);
        if (m->mShape == eng::Primitive::Plane) half = {5.0f, 0.0f, 5.0f};
        if (m->mShape == eng::Primitive::Capsule || m->mShape == eng::Primitive::Cylinder) half.y = 1.0f;
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f}) {
                    const glm::vec3 ndc = render::ToNdc(pView, glm::vec3(world * glm::vec4(half * glm::vec3(x, y, z), 1.0f)));
                    const glm::vec2 p = (glm::vec2(ndc) + 1.0f) * 0.5f * canvas;
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
        out = Union(out, eng::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    return out;
}

eng::Rect RectOf(eng::Component& pPanel, const std::string& pPath) {
    eng::Transform* t = pPanel.GetTransform().Find(pPath);
    EXPECT_NE(t, nullptr) << pPath;
    const eng::UIRect* r = t ? t->GetGameObject().GetComponent<eng::UIRect>() : nullptr;
    return r ? r->GetWorldRect() : eng::Rect{};
}

// The board with everything placed under its root (plate, plinth, blocks).
eng::GameObject* Board() {
    game::GameLogic* game = game::GameManager::Instance()->CurGame.Get();
    game::BlockSlider* slider = game ? game->mSlider.Get() : nullptr;
    if (!slider) return nullptr;
    eng::Transform* root = slider->GetTransform().GetParent();
    return root ? &root->GetGameObject() : &slider->GetGameObject();
}

eng::GameObject* Castle() {
    game::EnemyManager* enemy = game::EnemyManager::Instance();
    return enemy && enemy->MyBase ? &enemy->MyBase->GetGameObject() : nullptr;
}

class PanelLayoutTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::PrepareGame(TempDir());
    }
};

// On the title screen the title, the level progress and the settings button lie clear of the
// enemy's castle, its soldiers and the board, in every window shape.
TEST_F(PanelLayoutTest, TheTitleScreenCoversNeitherCastleNorArmyNorBoard) {
    Launch(3);
    ASSERT_TRUE(GameDriver::IsMainPanelOpen());
    game::PanelMain* main = game::UIManager::Instance()->GetUI<game::PanelMain>();
    eng::GameObject* castle = Castle();
    eng::GameObject* board = Board();
    ASSERT_TRUE(castle && board);
    for (const Shape& s : LAYOUT_SHAPES) {
        SCOPED_TRACE(s.Name());
        eng::Device::SetScreenSize(s.W, s.H);
        const render::View view = render::MakeView(*eng::Camera::Main(), s.Aspect());
        std::vector<std::pair<std::string, eng::Rect>> important = {{"castle", OnCanvas(view, *castle)},
                                                                    {"board", OnCanvas(view, *board)}};
        for (const eng::Ref<game::SoldierUnit>& soldier : game::EnemyManager::Instance()->mSoldierList)
            if (soldier) important.emplace_back(soldier->GetGameObject().GetName(), OnCanvas(view, soldier->GetGameObject()));
        ASSERT_GT(important.size(), 3u);
        std::vector<std::pair<std::string, eng::Rect>> interface = {{"title", RectOf(*main, "Title")},
                                                                    {"settings", RectOf(*main, "BtnSettings")},
                                                                    {"progress", RectOf(*main, "BarLevel")}};
        for (int i = 1; i <= game::PanelMain::GROUP_SIZE; ++i)
            interface.emplace_back("spot " + std::to_string(i), RectOf(*main, "Spots/Spot" + std::to_string(i) + "/Current"));
        const glm::vec2 canvas = eng::Canvas::Size();
        for (const auto& [what, rect] : interface) {
            EXPECT_TRUE(rect.X >= 0 && rect.Y >= 0 && rect.X + rect.Width <= canvas.x && rect.Y + rect.Height <= canvas.y)
                << what << " " << Text(rect) << " leaves the window";
            for (const auto& [thing, box] : important)
                EXPECT_FALSE(Overlap(rect, box)) << what << " " << Text(rect) << " covers " << thing << " " << Text(box);
        }
    }
}

// The stuck tip and the pause button leave the whole board to be seen from the merge camera.
TEST_F(PanelLayoutTest, TheStuckTipAndThePauseButtonLeaveTheBoardClear) {
    Launch(1);
    ASSERT_TRUE(GameDriver::Tap());
    RunSeconds(1.0);  // the camera's move to the board
    game::PanelGame* panel = game::UIManager::Instance()->GetUI<game::PanelGame>();
    ASSERT_TRUE(panel && panel->IsOpened());
    panel->ShowStuckTip(true);
    eng::GameObject* board = Board();
    ASSERT_NE(board, nullptr);
    for (const Shape& s : LAYOUT_SHAPES) {
        SCOPED_TRACE(s.Name());
        eng::Device::SetScreenSize(s.W, s.H);
        const eng::Rect onBoard = OnCanvas(render::MakeView(*eng::Camera::Main(), s.Aspect()), *board);
        for (const char* path :
             {"StuckTip", "HintWords", "BtnPause", "BtnFight", "ArmyRatioBack", "TxtFriendArmy", "TxtEnemyArmy"}) {
            const eng::Rect r = RectOf(*panel, path);
            EXPECT_FALSE(Overlap(r, onBoard)) << path << " " << Text(r) << " covers the board " << Text(onBoard);
        }
        EXPECT_FALSE(Overlap(RectOf(*panel, "HintWords"), RectOf(*panel, "BtnFight"))) << "the hint's words cover Fight";
    }
}

// While the player builds, every enemy soldier of a small, a middling and a large army stands whole
// in the picture, clear of the army bars, their numbers and the pause button, in every window shape.
TEST_F(PanelLayoutTest, WhileThePlayerBuildsTheEnemyArmyStandsWholeInThePictureClearOfTheBars) {
    for (int level : {1, 10, 21}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Launch(level);
        ASSERT_TRUE(GameDriver::Tap());
        RunSeconds(1.0);  // the camera's move to the board
        game::PanelGame* panel = game::UIManager::Instance()->GetUI<game::PanelGame>();
        ASSERT_TRUE(panel && panel->IsOpened());
        for (const Shape& s : LAYOUT_SHAPES) {
            SCOPED_TRACE(s.Name());
            eng::Device::SetScreenSize(s.W, s.H);
            const render::View view = render::MakeView(*eng::Camera::Main(), s.Aspect());
            const glm::vec2 canvas = eng::Canvas::Size();
            int enemies = 0;
            for (const eng::Ref<game::SoldierUnit>& soldier : game::EnemyManager::Instance()->mSoldierList) {
                if (!soldier) continue;
                ++enemies;
                const eng::Rect body = OnCanvas(view, soldier->GetGameObject());
                const std::string name = soldier->GetGameObject().GetName() + " " + Text(body);
                EXPECT_TRUE(body.X >= 0 && body.Y >= 0 && body.X + body.Width <= canvas.x &&
                            body.Y + body.Height <= canvas.y)
                    << name << " leaves the picture";
                for (const char* path : {"ArmyRatioBack", "TxtFriendArmy", "TxtEnemyArmy", "BtnPause"})
                    EXPECT_FALSE(Overlap(RectOf(*panel, path), body)) << path << " covers " << name;
            }
            EXPECT_GT(enemies, 2);
        }
    }
}

// The nearest distance between a rectangle and a polygon's outline (0 when they overlap).
float Distance(const eng::Rect& pRect, const std::vector<glm::vec2>& pPolygon) {
    const auto toSegment = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
        const glm::vec2 ab = b - a;
        const float len = glm::dot(ab, ab);
        const float t = len > 0.0f ? std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
        return glm::length(a + ab * t - p);
    };
    float best = 1e9f;
    for (const glm::vec2& v : pPolygon) {
        if (pRect.Contains(v)) return 0.0f;
        best = std::min(best, glm::length(glm::clamp(v, pRect.Min(), pRect.Max()) - v));
    }
    const glm::vec2 corners[] = {pRect.Min(), {pRect.X + pRect.Width, pRect.Y}, pRect.Max(),
                                 {pRect.X, pRect.Y + pRect.Height}};
    for (const glm::vec2& c : corners)
        for (size_t i = 0; i < pPolygon.size(); ++i)
            best = std::min(best, toSegment(c, pPolygon[i], pPolygon[(i + 1) % pPolygon.size()]));
    return best;
}

// The field's outline as the picture shows it, in canvas points, cut to the picture.
std::vector<glm::vec2> FieldOnCanvas(const render::View& pView) {
    using game::BattleScene;
    const glm::vec2 canvas = eng::Canvas::Size();
    std::vector<glm::vec2> out;
    const auto add = [&](float pSide, float pZ) {
        const glm::vec3 ndc = render::ToNdc(pView, glm::vec3(pSide * BattleScene::FieldHalfWidth(pZ), 0.0f, pZ));
        out.push_back(glm::clamp((glm::vec2(ndc) + 1.0f) * 0.5f * canvas, glm::vec2(0.0f), canvas));
    };
    constexpr int STEPS = 16;
    for (int i = 0; i <= STEPS; ++i)
        add(1.0f, BattleScene::FIELD_NEAR_Z + (BattleScene::FIELD_FAR_Z - BattleScene::FIELD_NEAR_Z) * i / STEPS);
    for (int i = 0; i <= STEPS; ++i)
        add(-1.0f, BattleScene::FIELD_FAR_Z + (BattleScene::FIELD_NEAR_Z - BattleScene::FIELD_FAR_Z) * i / STEPS);
    return out;
}

// In a very wide window the corner buttons stay within 300 pixels of the field: on the title
// screen, over the board and two seconds into the fight.
TEST_F(PanelLayoutTest, InAVeryWideWindowTheCornerButtonsStayNearTheField) {
    const Shape wide{2560, 1080};
    eng::Device::SetScreenSize(wide.W, wide.H);
    const float pixels = std::min(wide.W / 1080.0f, wide.H / 1920.0f);
    const auto check = [&](const char* pWhen, eng::Component& pPanel, const char* pPath) {
        const render::View view = render::MakeView(*eng::Camera::Main(), wide.Aspect());
        const float d = Distance(RectOf(pPanel, pPath), FieldOnCanvas(view)) * pixels;
        EXPECT_LE(d, 300.0f) << pWhen << ": " << pPath << " is " << d << " px from the field";
    };
    Launch(1);
    check("title", *game::UIManager::Instance()->GetUI<game::PanelMain>(), "BtnSettings");
    ASSERT_TRUE(GameDriver::Tap());
    RunSeconds(1.0);
    game::PanelGame* panel = game::UIManager::Instance()->GetUI<game::PanelGame>();
    ASSERT_NE(panel, nullptr);
    check("building", *panel, "BtnPause");
    ASSERT_TRUE(GameDriver::Fight());
    for (int frame = 0; frame < 600 && GameDriver::Phase() != "battle"; ++frame) RunFrames(1);
    RunSeconds(2.0);
    check("fighting", *panel, "BtnPause");
}

// The result panels set every word and their button on a solid plate inside the window, so
// nothing of the scene behind crosses them.
TEST_F(PanelLayoutTest, TheResultPanelsSetEveryWordAndTheirButtonOnASolidPlate) {
    Launch(1);
    game::UIManager* ui = game::UIManager::Instance();
    const std::pair<eng::Component*, const char*> panels[] = {{ui->GetUI<game::PanelWin>(), "BtnContinue"},
                                                              {ui->GetUI<game::PanelLose>(), "BtnRetry"}};
    for (const Shape& s : LAYOUT_SHAPES) {
        SCOPED_TRACE(s.Name());
        eng::Device::SetScreenSize(s.W, s.H);
        const glm::vec2 canvas = eng::Canvas::Size();
        for (const auto& [panel, button] : panels) {
            ASSERT_NE(panel, nullptr);
            const eng::Rect plate = RectOf(*panel, "Plate");
            const eng::Transform* plateGo = panel->GetTransform().Find("Plate");
            ASSERT_NE(plateGo, nullptr);
            const eng::Image* image = plateGo->GetGameObject().GetComponent<eng::Image>();
            ASSERT_NE(image, nullptr);
            EXPECT_FLOAT_EQ(image->GetColor().A, 1.0f);
            EXPECT_TRUE(plate.X >= 0 && plate.Y >= 0 && plate.X + plate.Width <= canvas.x &&
                        plate.Y + plate.Height <= canvas.y)
                << "plate " << Text(plate);
            for (const char* path : {"Title", "TxtLevel", "TxtFriendPoints", "TxtEnemyPoints", button}) {
                const eng::Rect r = RectOf(*panel, path);
                EXPECT_TRUE(r.X >= plate.X && r.Y >= plate.Y && r.X + r.Width <= plate.X + plate.Width &&
                            r.Y + r.Height <= plate.Y + plate.Height)
                    << path << " " << Text(r) << " leaves the plate " << Text(plate);
            }
        }
    }
}

// Pictures of every panel that sits over the scene at each window shape: its backdrop darkens the
// picture right into every corner and along every edge. GL_SHOTS_DIR, when set, receives them.
class PanelPictureTest : public GameRenderFixture {
protected:
    glm::ivec2 WindowSize() const override { return {1280, 1280}; }

    render::Image Picture(const Shape& pShape, bool pCanvas) { return DrawAt({pShape.W, pShape.H}, pCanvas); }
};

// The mean brightness of a region given as shares of the picture.
double Brightness(const render::Image& pImage, float pX0, float pX1, float pY0, float pY1) {
    const int x0 = static_cast<int>(pX0 * pImage.Width), x1 = static_cast<int>(pX1 * pImage.Width);
    const int y0 = static_cast<int>(pY0 * pImage.Height), y1 = static_cast<int>(pY1 * pImage.Height);
    double sum = 0.0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const std::uint8_t* p = pImage.Rgba.data() + (static_cast<size_t>(y) * pImage.Width + x) * 4;
            sum += p[0] + p[1] + p[2];
        }
    return n ? sum / n : 0.0;
}

TEST_F(PanelPictureTest, EveryPanelsBackdropCoversTheWholeWindow) {
    Launch(1);
    game::UIManager* ui = game::UIManager::Instance();
    // Only the scene: closing the main panel starts the level, whose panel goes too.
    auto closeAll = [&] {
        ui->CloseUI<game::PanelPause>();
        ui->CloseUI<game::PanelWin>();
        ui->CloseUI<game::PanelLose>();
        ui->CloseUI<game::PanelMain>();
        ui->CloseUI<game::PanelGame>();
    };
    struct Panel {
        std::string Name;
        std::function<game::BasePanel*()> Open;
    };
    const Panel panels[] = {
        {"main", [&] { return ui->OpenUI<game::PanelMain>(); }},
        {"pause", [&] { return ui->OpenUI<game::PanelPause>(); }},
        {"win", [&] { return ui->OpenUI<game::PanelWin>(); }},
        {"lose", [&] { return ui->OpenUI<game::PanelLose>(); }},
    };
    // Four corners and the middles of the left and right edges, where a portrait strip would end.
    const float e = 0.04f;
    const glm::vec4 regions[] = {{0, e, 0, e},         {1 - e, 1, 0, e},     {0, e, 1 - e, 1},
                                 {1 - e, 1, 1 - e, 1}, {0, e, 0.48f, 0.52f}, {1 - e, 1, 0.48f, 0.52f}};
    for (const Panel& p : panels) {
        for (const Shape& s : SHAPES) {
            SCOPED_TRACE(p.Name + " " + s.Name());
            eng::Device::SetScreenSize(s.W, s.H);
            closeAll();
            // No frame runs between the two pictures: they differ by the panel alone.
            const render::Image bare = Picture(s, true);
            ASSERT_NE(p.Open(), nullptr);
            const render::Image shown = Picture(s, true);
            for (const glm::vec4& r : regions) {
                EXPECT_LT(Brightness(shown, r.x, r.y, r.z, r.w), Brightness(bare, r.x, r.y, r.z, r.w) * 0.92)
                    << "region " << r.x << ".." << r.y << " x " << r.z << ".." << r.w;
            }
            if (const char* dir = std::getenv("GL_SHOTS_DIR")) {
                EXPECT_TRUE(render::WritePng(std::string(dir) + "/panel-" + p.Name + "-" + s.Name() + ".png", shown));
            }
        }
    }
    closeAll();
}

// The stuck tip in the picture: not one pixel of the board changes when it shows.
TEST_F(PanelPictureTest, TheStuckTipLeavesEveryPixelOfTheBoard) {
    Launch(1);
    ASSERT_TRUE(GameDriver::Tap());
    RunSeconds(1.0);
    game::PanelGame* panel = game::UIManager::Instance()->GetUI<game::PanelGame>();
    eng::GameObject* board = Board();
    ASSERT_TRUE(panel && board);
    for (const Shape& s : SHAPES) {
        SCOPED_TRACE(s.Name());
        eng::Device::SetScreenSize(s.W, s.H);
        panel->ShowStuckTip(false);
        const render::Image bare = Picture(s, true);
        panel->ShowStuckTip(true);
        const render::Image shown = Picture(s, true);
        const render::View view = mRenderer->LastDrawList().Camera;
        const eng::Rect r = OnCanvas(view, *board);
        const glm::vec2 canvas = eng::Canvas::Size();
        // Canvas (y up) to picture rows (y down).
        const int x0 = std::max(0, static_cast<int>(r.X / canvas.x * s.W));
        const int x1 = std::min(s.W, static_cast<int>((r.X + r.Width) / canvas.x * s.W) + 1);
        const int y0 = std::max(0, static_cast<int>((1.0f - (r.Y + r.Height) / canvas.y) * s.H));
        const int y1 = std::min(s.H, static_cast<int>((1.0f - r.Y / canvas.y) * s.H) + 1);
        ASSERT_GT(x1 - x0, 10);
        ASSERT_GT(y1 - y0, 10);
        int changed = 0, tip = 0;
        for (int y = 0; y < s.H; ++y)
            for (int x = 0; x < s.W; ++x) {
                const size_t i = (static_cast<size_t>(y) * s.W + x) * 4;
                const bool differs = bare.Rgba[i] != shown.Rgba[i] || bare.Rgba[i + 1] != shown.Rgba[i + 1] ||
                                     bare.Rgba[i + 2] != shown.Rgba[i + 2];
                tip += differs;
                changed += differs && x >= x0 && x < x1 && y >= y0 && y < y1;
            }
        // The tip does show: most of its 900 x 400 canvas pixels.
        const float scale = std::min(s.W / 1080.0f, s.H / 1920.0f);
        EXPECT_GT(tip, static_cast<int>(900.0f * 400.0f * scale * scale * 0.5f));
        EXPECT_EQ(changed, 0);
        if (const char* dir = std::getenv("GL_SHOTS_DIR")) {
            EXPECT_TRUE(render::WritePng(std::string(dir) + "/stuck-" + s.Name() + ".png", shown));
        }
    }
}

}  // namespace
}  // namespace rendertest
