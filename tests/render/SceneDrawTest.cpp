#include <filesystem>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/graphics/TextMesh.h"

namespace rendertest {
namespace {

using SceneDrawTest = RenderFixture;

// The battle camera looks down toward -Z with its right along world -X: a box placed at world -X
// must appear on the right of the picture, or the picture is mirrored.
TEST_F(SceneDrawTest, ContentCameraPictureIsNotMirrored) {
    AddCamera({0, 15, 15}, {70, 180, 0});
    AddBox({-3, 0, 5}, glm::vec3(2.0f), 255, 0, 0);
    AddBox({3, 0, 5}, glm::vec3(2.0f), 0, 0, 255);
    AddBox({0, 0, 12}, glm::vec3(2.0f), 0, 255, 0);  // nearer the camera: lower in the picture
    const render::Image img = Draw();
    EXPECT_GT(ColourShare(img, 255, 0, 0, 0.5f, 1.0f, 0.0f, 0.5f), 0.01);
    EXPECT_EQ(ColourShare(img, 255, 0, 0, 0.0f, 0.5f), 0.0);
    EXPECT_GT(ColourShare(img, 0, 0, 255, 0.0f, 0.5f, 0.0f, 0.5f), 0.01);
    EXPECT_EQ(ColourShare(img, 0, 0, 255, 0.5f, 1.0f), 0.0);
    EXPECT_GT(ColourShare(img, 0, 255, 0, 0.0f, 1.0f, 0.5f, 1.0f), 0.01);
    EXPECT_EQ(ColourShare(img, 0, 255, 0, 0.0f, 1.0f, 0.0f, 0.5f), 0.0);
}

// Outward faces must survive back-face culling for every shape, seen from any side.
TEST_F(SceneDrawTest, EveryShapeShowsFromAboveAndBelow) {
    for (float pitch : {60.0f, -60.0f}) {
        eng::Runtime::Reset();
        AddCamera({0, pitch > 0 ? 6.0f : -6.0f, -4}, {pitch, 0, 0});
        for (int s = 0; s < render::PRIMITIVE_COUNT; ++s) {
            if (static_cast<eng::Primitive>(s) == eng::Primitive::Plane) continue;
            eng::Runtime::Reset();
            AddCamera({0, pitch > 0 ? 6.0f : -6.0f, -4}, {pitch, 0, 0});
            auto o = eng::GameObject::Create("Shape");
            auto* m = o->AddComponent<eng::MeshRenderer>();
            m->mShape = static_cast<eng::Primitive>(s);
            m->mColor = eng::Color::Rgb(255, 255, 0);
            m->mUnlit = true;
            m->mSize = glm::vec3(2.0f);
            EXPECT_GT(ColourShare(Draw(), 255, 255, 0, 0.0f, 1.0f), 0.01) << "shape " << s << " pitch " << pitch;
        }
    }
}

// A small look at everything the scene can hold, written out for a person to check by eye.
TEST_F(SceneDrawTest, MixedSceneDrawsLitShapesShadowsTextAndParticles) {
    AddCamera({0, 15, 15}, {60, 180, 0});
    auto ground = eng::GameObject::Create("Ground");
    auto* g = ground->AddComponent<eng::MeshRenderer>();
    g->mShape = eng::Primitive::Plane;
    g->mSize = glm::vec3(3.0f, 1.0f, 4.0f);
    g->mColor = eng::Color::Rgb(120, 200, 110);
    g->mCastShadow = false;
    for (int i = 0; i < 7; ++i) {
        auto u = eng::GameObject::Create("Unit");
        u->GetTransform().SetPosition({-6.0f + 2.0f * i, 1.0f, 0});
        auto* m = u->AddComponent<eng::MeshRenderer>();
        m->mShape = static_cast<eng::Primitive>(i);
        m->mColor = eng::Color::Rgb(60 + 25 * i, 120, 230 - 20 * i);
        if (m->mShape == eng::Primitive::Plane) m->mSize = glm::vec3(0.15f);
        auto label = eng::GameObject::Create("Label", &u->GetTransform());
        label->GetTransform().SetLocalPosition({0, 1.6f, 0});
        auto* t = label->AddComponent<eng::TextMesh>();
        t->mText = std::to_string(i + 1);
        t->mHeight = 0.8f;
    }
    auto fx = eng::GameObject::Create("Burst");
    fx->GetTransform().SetPosition({0, 2, 4});
    fx->AddComponent<eng::ParticleBurst>()->mStartTime = -0.2;

    const render::Image img = Draw();
    const render::ImageVariety v = render::MeasureVariety(img);
    EXPECT_GT(v.Colours, 50);
    EXPECT_LT(v.DominantShare, 0.8);
    EXPECT_FALSE(mRenderer->LastDrawList().Blobs.empty());
    EXPECT_EQ(mRenderer->LastDrawList().Texts.size(), 7u);
    const std::string dir = TempDir();
    EXPECT_TRUE(render::WritePng(dir + "/mixed.png", img));
}

}  // namespace
}  // namespace rendertest
