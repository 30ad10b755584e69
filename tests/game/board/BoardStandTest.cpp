#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "BoardCases.h"
#include "BoardFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/SwipeGesture.h"
#include "game/board/BlockSlider.h"
#include "game/board/BlockUnit.h"

using game::BlockCoord;

namespace {

using BoardStandTest = boardtest::BoardFixture;

// The eight corners of the unit box a shape is drawn in (every shape lies inside it), in the world.
std::array<glm::vec3, 8> Corners(const eng::MeshRenderer& pShape) {
    const glm::mat4 world = glm::scale(glm::translate(pShape.GetTransform().GetLocalToWorldMatrix(), pShape.mOffset) *
                                           glm::mat4_cast(eng::EulerToQuat(pShape.mEulerOffset)),
                                       pShape.mSize);
    std::array<glm::vec3, 8> out;
    for (int i = 0; i < 8; ++i)
        out[i] = glm::vec3(world * glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.0f));
    return out;
}

void ShapesUnder(eng::Transform& pNode, std::vector<const eng::MeshRenderer*>& pOut) {
    for (const auto& c : pNode.GetGameObject().Components())
        if (auto* m = dynamic_cast<const eng::MeshRenderer*>(c.get())) pOut.push_back(m);
    for (eng::Transform* child : pNode.Children()) ShapesUnder(*child, pOut);
}

}  // namespace

// The board stands on the grass (its origin, y = 0) and a swipe tilts its tray 5 degrees each way:
// at the full tilt no shape of the tray or of the blocks and soldiers on it reaches below the
// grass, and the tray's underside stays clear of the plinth under it.
TEST_F(BoardStandTest, TheTiltedTrayStaysAboveTheGrassAndClearOfItsPlinth) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) Place(BlockCoord(r, c), boardtest::Plain(1 + (r + c) % 2));
    RunSeconds(0.5);  // grown in, soldiers on them
    ASSERT_TRUE(mSlider->mTrans);
    eng::Transform& tray = mSlider->mTrans->GetTransform();
    ASSERT_NE(&tray, &mSlider->GetTransform()) << "the plinth stays level: only the tray tilts";
    eng::Transform* plinth = mSlider->GetTransform().Find("Plinth");
    eng::Transform* plate = tray.Find("Plate");
    ASSERT_NE(plinth, nullptr);
    ASSERT_NE(plate, nullptr);
    const eng::MeshRenderer* plinthShape = plinth->GetGameObject().GetComponent<eng::MeshRenderer>();
    ASSERT_NE(plinthShape, nullptr);
    // The plate's underside: its lowest shape's bottom, in the tray's own space.
    float underside = 1e9f;
    for (const glm::vec3& p : Corners(*plate->GetGameObject().GetComponent<eng::MeshRenderer>()))
        underside = std::min(underside, glm::vec3(glm::inverse(tray.GetLocalToWorldMatrix()) * glm::vec4(p, 1.0f)).y);

    for (const eng::SwipeDirection way : {eng::SwipeDirection::Left, eng::SwipeDirection::Right,
                                          eng::SwipeDirection::Up, eng::SwipeDirection::Down}) {
        const glm::vec3 tilt = game::BlockSlider::ChooseSwipe(way).Tilt;
        SCOPED_TRACE(eng::SwipeDirectionName(way));
        ASSERT_NEAR(std::max({std::fabs(tilt.x), std::fabs(tilt.y), std::fabs(tilt.z)}), 5.0f, 1e-4f);
        tray.SetLocalEulerAngles(tilt);
        std::vector<const eng::MeshRenderer*> shapes;
        ShapesUnder(tray, shapes);
        ASSERT_GT(shapes.size(), 16u * 3u) << "the plate, the blocks and their soldiers";
        float lowest = 1e9f;
        for (const eng::MeshRenderer* s : shapes)
            for (const glm::vec3& p : Corners(*s)) lowest = std::min(lowest, p.y);
        EXPECT_GT(lowest, 0.02f) << "a shape of the tilted tray dips into the grass";
        const glm::mat4 toTray = glm::inverse(tray.GetLocalToWorldMatrix());
        for (const glm::vec3& p : Corners(*plinthShape))
            EXPECT_LT(glm::vec3(toTray * glm::vec4(p, 1.0f)).y, underside - 0.01f)
                << "the plinth cuts into the tray at " << p.x << "," << p.y << "," << p.z;
    }
}
