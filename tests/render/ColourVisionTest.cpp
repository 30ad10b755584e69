#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "BattlePlay.h"
#include "GameDriver.h"
#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/UIRect.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/content/BattleTemplates.h"
#include "game/content/SafeColours.h"
#include "engine/graphics/Palette.h"
#include "game/ui/PanelGame.h"
#include "game/ui/UIManager.h"
#include "render/CanvasLayout.h"
#include "render/ViewMath.h"
#include "support/GameSetup.h"

namespace rendertest {
namespace {

// Colour vision as three kinds of colour blindness see it: the matrices of Machado, Oliveira and
// Fernandes (2009) at full severity, applied to linear RGB.
struct Vision {
    const char* Name;
    glm::mat3 Matrix;  // rows as written in the paper; applied as Matrix * rgb below
};
glm::mat3 Rows(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
    return glm::transpose(glm::mat3(a, b, c, d, e, f, g, h, i));
}
const std::array<Vision, 4> VISIONS{{
    {"normal", glm::mat3(1.0f)},
    {"deuteranopia", Rows(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f,
                          0.968881f)},
    {"protanopia", Rows(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f,
                        1.051998f)},
    {"tritanopia", Rows(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f,
                        0.303900f)},
}};

float ToLinear(std::uint8_t pValue) {
    const float c = static_cast<float>(pValue) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// A pixel as the vision sees it, in linear RGB.
glm::vec3 Seen(const render::Image& pImage, int pX, int pY, const Vision& pVision) {
    const std::uint8_t* p = pImage.Rgba.data() + (static_cast<size_t>(pY) * pImage.Width + pX) * 4;
    return glm::clamp(pVision.Matrix * glm::vec3(ToLinear(p[0]), ToLinear(p[1]), ToLinear(p[2])), 0.0f, 1.0f);
}

float Luminance(const glm::vec3& pLinear) { return glm::dot(pLinear, glm::vec3(0.2126f, 0.7152f, 0.0722f)); }

float Contrast(float pA, float pB) { return (std::max(pA, pB) + 0.05f) / (std::min(pA, pB) + 0.05f); }

struct Box {
    int X0, Y0, X1, Y1;  // pixels, y down, X1 and Y1 excluded
};

// Luminances of a box's pixels (cut to the picture), sorted.
std::vector<float> Luminances(const render::Image& pImage, Box pBox, const Vision& pVision) {
    std::vector<float> out;
    pBox = {std::max(pBox.X0, 0), std::max(pBox.Y0, 0), std::min(pBox.X1, pImage.Width), std::min(pBox.Y1, pImage.Height)};
    for (int y = pBox.Y0; y < pBox.Y1; ++y)
        for (int x = pBox.X0; x < pBox.X1; ++x) out.push_back(Luminance(Seen(pImage, x, y, pVision)));
    std::sort(out.begin(), out.end());
    return out;
}

float Share(const std::vector<float>& pSorted, float pAt) {
    if (pSorted.empty()) return 0.0f;
    return pSorted[static_cast<size_t>(pAt * static_cast<float>(pSorted.size() - 1))];
}

Box Around(glm::vec2 pCentre, int pHalf) {
    const int x = static_cast<int>(pCentre.x), y = static_cast<int>(pCentre.y);
    return {x - pHalf, y - pHalf, x + pHalf + 1, y + pHalf + 1};
}

class ColourVisionTest : public GameRenderFixture {
protected:
    glm::ivec2 WindowSize() const override { return {1280, 1280}; }
    void TearDown() override {
        eng::Palette::SetSwaps({});
        RenderFixture::TearDown();
    }

    // An element's box in the picture of pSize, pGrow pixels larger on each side.
    static Box BoxOf(const game::PanelGame& pPanel, const char* pPath, glm::ivec2 pSize, int pGrow = 0) {
        const eng::Transform* t = pPanel.GetTransform().Find(pPath);
        const eng::UIRect* r = t ? t->GetGameObject().GetComponent<eng::UIRect>() : nullptr;
        if (!r) return {0, 0, 0, 0};
        const eng::Rect w = r->GetWorldRect();
        const render::CanvasLayout layout{glm::vec2(pSize)};
        const glm::vec2 a = layout.ToWindow({w.X, w.Y + w.Height}), b = layout.ToWindow({w.X + w.Width, w.Y});
        return {static_cast<int>(a.x) - pGrow, static_cast<int>(a.y) - pGrow, static_cast<int>(b.x) + pGrow,
                static_cast<int>(b.y) + pGrow};
    }
};

// Over the board, at a phone's and a desktop's window, in the game's own colours and in the
// colour-safe palette, in normal vision and as each of the three
// colour blindnesses sees it: the army numbers stand out of their plates by at least 4.5:1, the
// Fight button's label out of its outline by 4.5:1 and the button out of the field round it by
// 3:1, and each enemy carries marks (horns, boots, badge) that stand out of the grass by 3:1
// while the two armies' bodies stay apart in colour.
TEST_F(ColourVisionTest, ArmiesNumbersAndTheFightButtonKeepTheirContrast) {
    Launch(3);
    ASSERT_TRUE(GameDriver::Tap());
    RunSeconds(1.5);
    ASSERT_TRUE(GameDriver::IsFightShown());
    game::PanelGame* panel = game::UIManager::Instance()->GetUI<game::PanelGame>();
    ASSERT_NE(panel, nullptr);
    for (const bool safe : {false, true})
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1280, 720)}) {
        const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
        SCOPED_TRACE(name + (safe ? ", colour-safe palette" : ", own palette"));
        game::SafeColours::Set(safe);
        const render::Image picture = DrawAt(size, true);
        const render::View view = render::MakeView(*eng::Camera::Main(), static_cast<float>(size.x) / size.y);
        const auto toPixel = [&](const glm::vec3& pWorld) {
            const glm::vec3 n = render::ToNdc(view, pWorld);
            return glm::vec2((n.x + 1.0f) * 0.5f * size.x, (1.0f - n.y) * 0.5f * size.y);
        };
        for (const Vision& vision : VISIONS) {
            SCOPED_TRACE(vision.Name);
            for (const char* number : {"TxtFriendArmy", "TxtEnemyArmy"}) {
                const std::vector<float> l = Luminances(picture, BoxOf(*panel, number, size), vision);
                EXPECT_GE(Contrast(Share(l, 0.98f), Share(l, 0.4f)), 4.5f) << number;
            }
            const Box fight = BoxOf(*panel, "BtnFight", size);
            const std::vector<float> button = Luminances(picture, fight, vision);
            EXPECT_GE(Contrast(Share(button, 0.99f), Share(button, 0.01f)), 4.5f) << "Fight's label";
            // The band just outside the button's sides, and the field a little further out.
            const int rim = std::max(2, size.y / 400);
            const int h = fight.Y1 - fight.Y0;
            std::vector<float> band, field;
            for (const Box b : {Box{fight.X0 - rim, fight.Y0 + h / 4, fight.X0, fight.Y1 - h / 4},
                                Box{fight.X1, fight.Y0 + h / 4, fight.X1 + rim, fight.Y1 - h / 4}}) {
                const std::vector<float> l = Luminances(picture, b, vision);
                band.insert(band.end(), l.begin(), l.end());
            }
            for (const Box b : {Box{fight.X0 - 8 * rim, fight.Y0, fight.X0 - 5 * rim, fight.Y1},
                                Box{fight.X1 + 5 * rim, fight.Y0, fight.X1 + 8 * rim, fight.Y1}}) {
                const std::vector<float> l = Luminances(picture, b, vision);
                field.insert(field.end(), l.begin(), l.end());
            }
            std::sort(band.begin(), band.end());
            std::sort(field.begin(), field.end());
            EXPECT_GE(Contrast(Share(band, 0.5f), Share(field, 0.5f)), 3.0f) << "Fight against the field";

            // The grass: the ground beside the board's near corner, clear of every soldier.
            const float grass = Share(Luminances(picture, Around(toPixel({4.2f, 0.0f, 10.0f}), 4), vision), 0.5f);
            glm::vec3 bodies[2] = {glm::vec3(0.0f), glm::vec3(0.0f)};
            int counts[2] = {0, 0};
            for (int side = 0; side < 2; ++side) {
                game::GroupManager* group = side == 0 ? static_cast<game::GroupManager*>(game::ArmyManager::Instance())
                                                      : static_cast<game::GroupManager*>(game::EnemyManager::Instance());
                for (const eng::Ref<game::SoldierUnit>& ref : group->mSoldierList) {
                    const game::SoldierUnit* s = ref.Get();
                    if (!s || !s->GetGameObject().IsActiveInHierarchy()) continue;
                    const glm::vec3 feet = s->GetTransform().GetPosition();
                    const float head = game::BattleTemplates::HeadHeight(s->Grade);
                    const glm::vec2 top = toPixel(feet + glm::vec3(0.0f, head, 0.0f)), bottom = toPixel(feet);
                    const int half = std::max(3, static_cast<int>((bottom.y - top.y) * 0.4f));
                    const Box body{static_cast<int>(bottom.x) - half, static_cast<int>(top.y),
                                   static_cast<int>(bottom.x) + half, static_cast<int>(bottom.y)};
                    // An enemy stands on the grass: its marks (horns, boots, badge) stand out of it.
                    // (A friend stands on its block on the dark board, in the army's bright blue.)
                    if (side == 1) {
                        const std::vector<float> l = Luminances(picture, body, vision);
                        EXPECT_GE(std::max(Contrast(l.front(), grass), Contrast(l.back(), grass)), 3.0f)
                            << "enemy " << s->GetGameObject().GetName();
                    }
                    // The middle of the body: the army's own colour.
                    const glm::vec2 chest = toPixel(feet + glm::vec3(0.0f, head * 0.4f, 0.0f));
                    bodies[side] += Seen(picture, static_cast<int>(chest.x), static_cast<int>(chest.y), vision);
                    ++counts[side];
                }
            }
            ASSERT_GT(counts[0], 0);
            ASSERT_GT(counts[1], 0);
            EXPECT_GT(glm::length(bodies[0] / float(counts[0]) - bodies[1] / float(counts[1])), 0.15f)
                << "the armies' colours run together";
        }
    }
}

}  // namespace
}  // namespace rendertest
