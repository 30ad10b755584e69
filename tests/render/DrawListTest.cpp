#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/HeldItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/HealthBar.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/graphics/TextMesh.h"
#include "render/AvatarPose.h"
#include "render/DrawList.h"
#include "support/EngineTest.h"

namespace {

using eng::Primitive;

class DrawListTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto cam = eng::GameObject::Create("Camera");
        cam->GetTransform().SetPosition({0, 15, 15});
        cam->GetTransform().SetEulerAngles({70, 180, 0});
        cam->AddComponent<eng::Camera>();
    }
    static eng::MeshRenderer* Mesh(const glm::vec3& pAt, Primitive pShape = Primitive::Capsule,
                                   eng::Transform* pParent = nullptr) {
        auto o = eng::GameObject::Create("M", pParent);
        o->GetTransform().SetPosition(pAt);
        auto* m = o->AddComponent<eng::MeshRenderer>();
        m->mShape = pShape;
        return m;
    }
    render::DrawList Collect(double pTime = 0.0) {
        render::DrawList list;
        render::CollectOptions o;
        o.GameTime = pTime;
        render::CollectScene(list, o);
        return list;
    }
};

TEST_F(DrawListTest, ShapeMatrixAppliesOffsetThenTurnThenSize) {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0));
    const glm::mat4 m = render::ShapeMatrix(world, {0, 1, 0}, {0, 90, 0}, {2, 1, 1});
    // The local +X end of the sized shape, turned a quarter round Y, points along world -Z.
    const glm::vec3 p = glm::vec3(m * glm::vec4(0.5f, 0, 0, 1));
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, -1.0f, 1e-4f);
}

TEST_F(DrawListTest, SortsLiveShapesByKindAndSkipsWhatIsSwitchedOff) {
    Mesh({0, 0, 5});
    Mesh({1, 0, 5}, Primitive::Box);
    Mesh({2, 0, 5}, Primitive::Box)->mColor.A = 0.5f;
    Mesh({3, 0, 5})->SetEnabled(false);
    Mesh({4, 0, 5})->GetGameObject().SetActive(false);
    auto parent = eng::GameObject::Create("Off");
    Mesh({-1, 0, 5}, Primitive::Sphere, &parent->GetTransform());
    parent->SetActive(false);
    const render::DrawList list = Collect();
    EXPECT_TRUE(list.HasCamera);
    EXPECT_EQ(list.Opaque[static_cast<int>(Primitive::Capsule)].size(), 1u);
    EXPECT_EQ(list.Opaque[static_cast<int>(Primitive::Box)].size(), 1u);
    EXPECT_EQ(list.Transparent[static_cast<int>(Primitive::Box)].size(), 1u);
    EXPECT_TRUE(list.Opaque[static_cast<int>(Primitive::Sphere)].empty());
}

TEST_F(DrawListTest, ShapesOutsideTheViewAreCulled) {
    Mesh({0, 0, 5});
    Mesh({0, 0, 40});    // behind the camera
    Mesh({300, 0, 5});  // far off to the side
    const render::DrawList list = Collect();
    EXPECT_EQ(list.Opaque[static_cast<int>(Primitive::Capsule)].size(), 1u);
    EXPECT_EQ(list.Culled, 2);
}

// A board sunk under the grass is left out; the shapes on the ground, and the blobs, stay as they were.
TEST_F(DrawListTest, ShapesSunkUnderOpaqueGroundAreLeftOut) {
    for (float x : {-10.0f, 10.0f}) Mesh({x, 0, 0}, Primitive::Plane)->mSize = {2, 1, 4};  // 20 x 40, side by side
    Mesh({0, 0.5f, 4}, Primitive::Box)->mColor = eng::Color::Rgb(1, 0, 0);
    Mesh({0, -1.0f, 4}, Primitive::Box)->mColor = eng::Color::Rgb(2, 0, 0);  // under the seam
    Mesh({1, 0.5f, 4}, Primitive::Box)->mColor = eng::Color::Rgb(3, 0, 0);
    Mesh({0, -0.6f, 3}, Primitive::Box)->mSize = {1, 0.2f, 1};            // sunk just under
    Mesh({0, -1.5f, 4})->mColor.A = 0.5f;                                  // see-through, under
    const render::DrawList withGround = Collect();
    EXPECT_EQ(withGround.Hidden, 3);
    const auto& boxes = withGround.Opaque[static_cast<int>(Primitive::Box)];
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Color.r, 1.0f / 255.0f);
    EXPECT_EQ(boxes[1].Color.r, 3.0f / 255.0f);
    EXPECT_TRUE(withGround.Transparent[static_cast<int>(Primitive::Capsule)].empty());
    // See-through ground hides nothing.
    for (eng::MeshRenderer* m : eng::Runtime::FindObjectsOfType<eng::MeshRenderer>())
        if (m->mShape == Primitive::Plane) m->mColor.A = 0.9f;
    const render::DrawList seeThrough = Collect();
    EXPECT_EQ(seeThrough.Hidden, 0);
    EXPECT_EQ(seeThrough.Opaque[static_cast<int>(Primitive::Box)].size(), 4u);
    EXPECT_EQ(seeThrough.Blobs.size(), withGround.Blobs.size());
}

// Small shapes get a soft shadow at their foot; the ground, wide boards and glowing effects do not.
TEST_F(DrawListTest, ContactShadowsSitUnderSmallCasters) {
    Mesh({0, 1, 5});  // a capsule standing on the ground: foot at y = 0
    Mesh({0, 0, 0}, Primitive::Plane);
    Mesh({2, 0, 5}, Primitive::Box)->mSize = {6, 1, 6};
    Mesh({-2, 1, 5})->mUnlit = true;
    Mesh({-4, 1, 5})->mCastShadow = false;
    const render::DrawList list = Collect();
    ASSERT_EQ(list.Blobs.size(), 1u);
    EXPECT_NEAR(list.Blobs[0].Centre.y, 0.0f, 1e-4f);
    EXPECT_NEAR(list.Blobs[0].Centre.x, 0.0f, 1e-4f);
    EXPECT_GT(list.Blobs[0].Radii.x, 0.5f);
}

// One blob per avatar, on the highest surface under it, fainter the higher it flies.
TEST_F(DrawListTest, ContactShadowsLieOnTheSurfaceBelowTheirAvatar) {
    Mesh({0, 0, 0}, Primitive::Plane)->mSize = glm::vec3(3.0f);
    Mesh({3, 0.5f, 5}, Primitive::Box);  // a block whose top is at 1
    const auto avatar = [&](const glm::vec3& pFeet) {
        auto root = eng::GameObject::Create("Soldier");
        root->GetTransform().SetPosition(pFeet);
        auto model = eng::GameObject::Create("Model", &root->GetTransform());
        model->AddComponent<eng::Animator>()->AddState("TriggerIdle");
        Mesh(pFeet + glm::vec3(0, 0.5f, 0), Primitive::Capsule, &model->GetTransform())->mSize = {0.4f, 0.25f, 0.4f};
        Mesh(pFeet + glm::vec3(0, 1.1f, 0), Primitive::Sphere, &model->GetTransform())->mSize = glm::vec3(0.3f);
    };
    avatar({0, 0, 5});     // on the ground
    avatar({3, 1, 5});     // on the block
    avatar({-3, 1.5f, 5}); // in the air above the ground
    std::vector<render::Blob> blobs = Collect().Blobs;
    ASSERT_EQ(blobs.size(), 4u);  // three avatars and the block
    std::sort(blobs.begin(), blobs.end(), [](const auto& a, const auto& b) { return std::pair(a.Centre.x, a.Centre.y) < std::pair(b.Centre.x, b.Centre.y); });
    EXPECT_NEAR(blobs[0].Centre.y, 0.0f, 1e-4f);
    EXPECT_LT(blobs[0].Strength, blobs[1].Strength);  // the one in the air is fainter
    EXPECT_NEAR(blobs[1].Centre.y, 0.0f, 1e-4f);
    EXPECT_NEAR(blobs[3].Centre.y, 1.0f, 1e-4f);  // on the block's top, not the ground
}

// Small on screen, a round shape takes its coarse mesh; near and large, the full one.
TEST_F(DrawListTest, FarSmallShapesTakeTheCoarseMeshes) {
    Mesh({0, 0, 5})->mSize = glm::vec3(0.2f);   // 17 units ahead, 0.4 high: some 19 pixels
    Mesh({0, 12, 12})->mSize = glm::vec3(1.0f);  // a few units in front of it: large
    render::DrawList list;
    render::CollectOptions o;
    o.CoarseBelowPixels = 28.0f;
    render::CollectScene(list, o);
    EXPECT_EQ(list.Opaque[render::MeshIndex(Primitive::Capsule, true)].size(), 1u);
    EXPECT_EQ(list.Opaque[render::MeshIndex(Primitive::Capsule, false)].size(), 1u);
    EXPECT_EQ(list.OpaqueOf(Primitive::Capsule).size(), 2u);
}

TEST_F(DrawListTest, ParticleBurstLivesForItsLifetimeOnly) {
    auto fx = eng::GameObject::Create("Fx");
    fx->GetTransform().SetPosition({0, 1, 5});
    auto* burst = fx->AddComponent<eng::ParticleBurst>();
    burst->mStartTime = 1.0;
    burst->mCount = 10;
    const auto boxes = [&](double t) { return Collect(t).Opaque[static_cast<int>(Primitive::Box)].size(); };
    EXPECT_EQ(boxes(0.9), 0u);
    EXPECT_EQ(boxes(1.1), 10u);
    EXPECT_EQ(boxes(1.0 + burst->mLifetime + 0.01), 0u);
    // They start at the burst's offset from its object, turned with it.
    fx->GetTransform().SetEulerAngles({0, 90, 0});
    burst->mOffset = glm::vec3(0, 2, 1);
    const render::DrawList moved = Collect(1.02);
    ASSERT_EQ(moved.Opaque[static_cast<int>(Primitive::Box)].size(), 10u);
    for (const render::Instance& in : moved.Opaque[static_cast<int>(Primitive::Box)]) {
        EXPECT_NEAR(in.Model[3].x, 1.0f, 0.2f);
        EXPECT_NEAR(in.Model[3].y, 3.0f, 0.2f);
        EXPECT_NEAR(in.Model[3].z, 5.0f, 0.2f);
    }
    // Particles fly apart from the burst's origin and fall under gravity.
    const render::ParticleState early = render::ParticleAt(7, 3, 0.05f, 3, 0.1f, 0.6f, -6);
    const render::ParticleState late = render::ParticleAt(7, 3, 0.5f, 3, 0.1f, 0.6f, -6);
    EXPECT_GT(glm::length(late.Position), glm::length(early.Position));
    EXPECT_LT(late.Size, early.Size);
}

TEST_F(DrawListTest, WorldTextTakesTheObjectsScale) {
    auto o = eng::GameObject::Create("Grade");
    o->GetTransform().SetPosition({0, 1, 5});
    o->GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto* t = o->AddComponent<eng::TextMesh>();
    t->mText = std::string("8");
    t->mHeight = 0.5f;
    o->AddComponent<eng::TextMesh>();  // empty texts draw nothing
    const render::DrawList list = Collect();
    ASSERT_EQ(list.Texts.size(), 1u);
    EXPECT_EQ(list.Texts[0].Text, "8");
    EXPECT_FLOAT_EQ(list.Texts[0].Height, 1.0f);
}

// An avatar moves with its controller's state: the body leans into a run, the weapon swings
// back and then through the strike, and nothing moves while the object has no controller.
TEST_F(DrawListTest, AvatarsAreAnimatedFromTheirControllerState) {
    auto root = eng::GameObject::Create("Soldier");
    root->GetTransform().SetPosition({0, 0, 5});
    auto model = eng::GameObject::Create("Model", &root->GetTransform());
    auto* animator = model->AddComponent<eng::Animator>();
    animator->AddState("TriggerIdle");
    animator->AddState("TriggerRun", 0.6f);
    animator->AddState("TriggerAttack", 1.0f, false);
    auto* body = Mesh({0, 0, 5}, Primitive::Capsule, &model->GetTransform());
    body->mOffset = {0, 1, 0};
    // What is held is marked, whatever its name.
    auto weapon = eng::GameObject::Create("Blade", &model->GetTransform());
    weapon->AddComponent<eng::HeldItem>();
    weapon->GetTransform().SetLocalPosition({0.3f, 0.5f, 0});
    auto* blade = weapon->AddComponent<eng::MeshRenderer>();
    blade->mOffset = {0, 0.5f, 0};
    const auto top = [&](Primitive pShape) {
        const render::DrawList list = Collect(1.0);
        return glm::vec3(list.Opaque[static_cast<int>(pShape)].at(0).Model * glm::vec4(0, 0.5f, 0, 1));
    };
    const glm::vec3 still = top(Primitive::Capsule);
    animator->SetTrigger("TriggerRun");
    animator->Advance(0.15f);
    EXPECT_GT(top(Primitive::Capsule).z - still.z, 0.05f);  // leaning forward (+Z)
    animator->SetTrigger("TriggerAttack");
    animator->Advance(0.0f);
    animator->Advance(0.3f);
    const glm::vec3 windUp = top(Primitive::Box);
    animator->Advance(0.25f);
    const glm::vec3 strike = top(Primitive::Box);
    EXPECT_LT(windUp.z, 5.0f);  // raised back
    EXPECT_GT(strike.z, 5.3f);  // swung through in front

    render::PoseInput p{"TriggerAttack", 0.2f, 0.0, 0.0f};
    EXPECT_LT(render::WeaponSwingDegrees(p), -20.0f);
    p.NormalizedTime = 0.6f;
    EXPECT_GT(render::WeaponSwingDegrees(p), 60.0f);
    p.NormalizedTime = 1.0f;
    EXPECT_NEAR(render::WeaponSwingDegrees(p), 0.0f, 1e-3f);
}

}  // namespace

namespace {

class HealthBarDrawTest : public DrawListTest {};

// A hurt unit's bar is two camera-facing boxes over it, frame and fill, the fill as wide as the
// share of hit points left and pushed to the left; a whole unit has none. A hit whitens the
// unit's shapes below the bar's object for a moment.
TEST_F(HealthBarDrawTest, AHurtUnitShowsAFramedFillOverItAndFlashesWhite) {
    auto unit = eng::GameObject::Create("Unit");
    unit->GetTransform().SetPosition({1, 0, 8});
    auto* bar = unit->AddComponent<eng::HealthBar>();
    bar->mColor = eng::Color::Rgb(255, 0, 0);
    bar->mWidth = 1.0f;
    bar->mLift = 2.0f;
    eng::MeshRenderer* body = Mesh({1, 0.5f, 8}, Primitive::Capsule, &unit->GetTransform());
    body->mColor = eng::Color::Rgb(0, 0, 200);
    bar->SetFill(1.0f, 0.0);
    EXPECT_TRUE(Collect(1.0).Overlay.empty());

    bar->SetFill(0.25f, 2.0);
    const render::DrawList hit = Collect(2.0);
    ASSERT_EQ(hit.Overlay.size(), 2u);
    const render::Instance& frame = hit.Overlay[0];
    const render::Instance& fill = hit.Overlay[1];
    EXPECT_NEAR(frame.Model[3].y, 2.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(fill.Model[0])), 0.25f, 1e-4f);
    EXPECT_GT(glm::length(glm::vec3(frame.Model[0])), 1.0f);
    // Its right axis is the camera's, and the fill's centre sits left of the bar's middle.
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(fill.Model[0])), hit.Camera.Right), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::vec3(fill.Model[3] - frame.Model[3]), hit.Camera.Right), -0.375f, 1e-4f);
    EXPECT_EQ(fill.Color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(fill.Unlit, 1.0f);
    const auto bodyColour = [&](const render::DrawList& pList) { return pList.OpaqueOf(Primitive::Capsule).at(0).Color; };
    EXPECT_GT(bodyColour(hit).r, 0.8f) << "whitened at the hit";
    EXPECT_NEAR(bodyColour(Collect(2.0 + eng::HealthBar::FLASH_SECONDS)).r, 0.0f, 1e-4f);
}

// Bars are drawn over everything, so the nearer of two must come last.
TEST_F(HealthBarDrawTest, FarBarsComeBeforeNearOnes) {
    for (const float z : {9.0f, 5.0f, 12.0f}) {
        auto unit = eng::GameObject::Create("Unit");
        unit->GetTransform().SetPosition({0, 0, z});
        auto* bar = unit->AddComponent<eng::HealthBar>();
        bar->SetFill(0.5f, 0.0);
    }
    const render::DrawList list = Collect(1.0);
    ASSERT_EQ(list.Overlay.size(), 6u);
    std::vector<float> distances;
    for (size_t i = 0; i < list.Overlay.size(); i += 2)
        distances.push_back(glm::dot(glm::vec3(list.Overlay[i].Model[3]) - list.Camera.Eye, list.Camera.Forward));
    EXPECT_TRUE(std::is_sorted(distances.rbegin(), distances.rend()));
}

}  // namespace
