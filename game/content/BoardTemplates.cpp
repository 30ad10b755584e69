#include "game/content/BoardTemplates.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/graphics/TextMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/board/BlockSlider.h"
#include "game/board/BlockUnit.h"
#include "game/board/SwipeHint.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::MeshRenderer;
using eng::Primitive;

GameObject& Child(GameObject& pParent, const std::string& pName, const glm::vec3& pLocal = glm::vec3(0.0f)) {
    GameObject& child = *GameObject::Create(pName, &pParent.GetTransform());
    child.GetTransform().SetLocalPosition(pLocal);
    return child;
}

MeshRenderer& Shape(GameObject& pOn, Primitive pShape, Color pColor, const glm::vec3& pSize,
                    const glm::vec3& pOffset = glm::vec3(0.0f), const glm::vec3& pEuler = glm::vec3(0.0f)) {
    MeshRenderer& r = *pOn.AddComponent<MeshRenderer>();
    r.mShape = pShape;
    r.mColor = pColor;
    r.mSize = pSize;
    r.mOffset = pOffset;
    r.mEulerOffset = pEuler;
    return r;
}

// Block sizes in cell units (the container scales a cell to 1.25 world units).
constexpr float BLOCK_SIZE = 0.88f;
constexpr float BLOCK_HEIGHT = 0.22f;

// The board's stand, in world units. A swipe tilts the tray 5 degrees about the middle of the
// plate's underside, so the plate's edge dips by PLATE_HALF * sin 5 (0.24): the tray rides high
// enough that this edge stays above the grass, and the plinth is narrow and low enough that the
// tilted underside never reaches its top edge (PLINTH_HALF * tan 5 = 0.17 below the tray).
constexpr float PLATE_HALF = 2.75f;
constexpr float PLATE_THICKNESS = 0.3f;
constexpr float TRAY_Y = 0.3f;
constexpr float PLINTH_HALF = 1.9f;
constexpr float PLINTH_TOP = 0.1f;

void BuildBlock(GameObject& pRoot) {
    auto* unit = pRoot.AddComponent<BlockUnit>();

    auto* body = pRoot.AddComponent<eng::Rigidbody>();
    body->SetKinematic(true);
    body->SetMass(1.0f);
    auto* box = pRoot.AddComponent<eng::BoxCollider>();
    box->SetSize(glm::vec3(BLOCK_SIZE, BLOCK_HEIGHT, BLOCK_SIZE));
    box->SetCenter(glm::vec3(0.0f, BLOCK_HEIGHT * 0.5f, 0.0f));
    unit->mBody = eng::Ref<eng::Rigidbody>(body);

    // The normal look: a stone plinth; its children are the grade looks (the first is the one shown).
    GameObject& normal = Child(pRoot, "Normal");
    Shape(normal, Primitive::Box, Color::Rgb(96, 84, 72), glm::vec3(BLOCK_SIZE, BLOCK_HEIGHT * 0.7f, BLOCK_SIZE),
          glm::vec3(0.0f, BLOCK_HEIGHT * 0.35f, 0.0f));
    const Color gradeTops[] = {Color::Rgb(232, 196, 120), Color::Rgb(150, 196, 236), Color::Rgb(214, 150, 226)};
    int look = 0;
    for (const Color& top : gradeTops) {
        GameObject& grade = Child(normal, "Grade" + std::to_string(look++));
        Shape(grade, Primitive::Box, top, glm::vec3(BLOCK_SIZE * 0.92f, BLOCK_HEIGHT * 0.32f, BLOCK_SIZE * 0.92f),
              glm::vec3(0.0f, BLOCK_HEIGHT * 0.84f, 0.0f))
            .mCastShadow = false;
        Shape(grade, Primitive::Box, Color::Rgb(250, 236, 200), glm::vec3(BLOCK_SIZE * 0.6f, 0.02f, BLOCK_SIZE * 0.6f),
              glm::vec3(0.0f, BLOCK_HEIGHT + 0.005f, 0.0f))
            .mCastShadow = false;
    }
    unit->mGoNormal = eng::Ref<GameObject>(&normal);

    // The second look: a glowing rim, hidden whenever the block is initialised.
    GameObject& active = Child(pRoot, "Active");
    Shape(active, Primitive::Box, Color::Rgb(255, 240, 120), glm::vec3(BLOCK_SIZE * 1.06f, 0.05f, BLOCK_SIZE * 1.06f),
          glm::vec3(0.0f, BLOCK_HEIGHT + 0.02f, 0.0f))
        .mUnlit = true;
    active.SetActive(false);
    unit->mGoActive = eng::Ref<GameObject>(&active);

    // The grade number is a badge on the block's near corner on the picture's left, beside its
    // soldier's feet rather than over them; drawn over the scene, the soldier in front never hides it.
    GameObject& text = Child(pRoot, "GradeText", glm::vec3(0.3f, BLOCK_HEIGHT, 0.3f));
    auto* mesh = text.AddComponent<eng::TextMesh>();
    mesh->mColor = Color::Rgb(255, 255, 255);
    mesh->mHeight = 0.4f;
    mesh->mBadge = true;
    mesh->mText = std::string("1");  // a one-letter literal trips a false -Wrestrict in GCC 12 -O3
    unit->mTxmGrade = eng::Ref<eng::TextMesh>(mesh);

    Child(pRoot, "ContentTrans", glm::vec3(0.0f, BLOCK_HEIGHT, 0.0f));
}

// Weapon models stand alone on their block, so they are drawn larger than a soldier would hold them.
constexpr float WEAPON_SCALE = 1.35f;
const Color STEEL = Color::Rgb(196, 204, 214);
const Color WOOD = Color::Rgb(150, 98, 52);
const Color GOLD = Color::Rgb(222, 180, 60);

void BuildSword(GameObject& pRoot) {
    GameObject& model = Child(pRoot, "Sword", glm::vec3(0.0f, 0.05f, 0.0f));
    model.GetTransform().SetLocalScale(glm::vec3(WEAPON_SCALE));
    model.GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, -20.0f));
    Shape(model, Primitive::Box, STEEL, glm::vec3(0.09f, 0.55f, 0.02f), glm::vec3(0.0f, 0.42f, 0.0f));
    Shape(model, Primitive::Wedge, STEEL, glm::vec3(0.09f, 0.1f, 0.02f), glm::vec3(0.0f, 0.74f, 0.0f));
    Shape(model, Primitive::Box, GOLD, glm::vec3(0.3f, 0.05f, 0.06f), glm::vec3(0.0f, 0.14f, 0.0f));
    Shape(model, Primitive::Cylinder, WOOD, glm::vec3(0.05f, 0.06f, 0.05f), glm::vec3(0.0f, 0.06f, 0.0f));
    Shape(model, Primitive::Sphere, GOLD, glm::vec3(0.07f), glm::vec3(0.0f, -0.01f, 0.0f));
}

void BuildAxe(GameObject& pRoot) {
    GameObject& model = Child(pRoot, "Axe", glm::vec3(0.0f, 0.05f, 0.0f));
    model.GetTransform().SetLocalScale(glm::vec3(WEAPON_SCALE));
    model.GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 15.0f));
    Shape(model, Primitive::Cylinder, WOOD, glm::vec3(0.05f, 0.34f, 0.05f), glm::vec3(0.0f, 0.34f, 0.0f));
    Shape(model, Primitive::Box, STEEL, glm::vec3(0.22f, 0.2f, 0.03f), glm::vec3(0.12f, 0.56f, 0.0f));
    Shape(model, Primitive::Box, STEEL, glm::vec3(0.14f, 0.12f, 0.03f), glm::vec3(-0.08f, 0.56f, 0.0f));
    Shape(model, Primitive::Sphere, GOLD, glm::vec3(0.06f), glm::vec3(0.0f, 0.7f, 0.0f));
}

void BuildBow(GameObject& pRoot) {
    GameObject& model = Child(pRoot, "Bow", glm::vec3(0.0f, 0.05f, 0.0f));
    model.GetTransform().SetLocalScale(glm::vec3(WEAPON_SCALE * 1.2f));
    // The limbs as a bent chain of staves, the string straight across.
    const float angles[] = {-40.0f, -18.0f, 0.0f, 18.0f, 40.0f};
    const float ys[] = {0.12f, 0.27f, 0.4f, 0.53f, 0.68f};
    const float xs[] = {0.1f, 0.03f, 0.0f, 0.03f, 0.1f};
    for (int i = 0; i < 5; ++i)
        Shape(model, Primitive::Box, WOOD, glm::vec3(0.04f, 0.16f, 0.04f), glm::vec3(-xs[i], ys[i], 0.0f),
              glm::vec3(0.0f, 0.0f, angles[i]));
    Shape(model, Primitive::Box, Color::Rgb(240, 236, 220), glm::vec3(0.01f, 0.6f, 0.01f),
          glm::vec3(0.13f, 0.4f, 0.0f));
    Shape(model, Primitive::Box, STEEL, glm::vec3(0.3f, 0.015f, 0.015f), glm::vec3(0.02f, 0.4f, 0.0f));
    Shape(model, Primitive::Cone, STEEL, glm::vec3(0.05f, 0.08f, 0.05f), glm::vec3(-0.16f, 0.4f, 0.0f),
          glm::vec3(0.0f, 0.0f, 90.0f));
}

// Low grades sparkle gold, middle grades blue, the top grades violet and bigger.
void BuildUpgradeFx(GameObject& pRoot, int pGrade) {
    auto* burst = pRoot.AddComponent<eng::ParticleBurst>();
    burst->mColor = pGrade <= 3   ? Color::Rgb(255, 220, 90)
                    : pGrade <= 6 ? Color::Rgb(110, 200, 255)
                                  : Color::Rgb(220, 120, 255);
    burst->mCount = 16 + pGrade * 4;
    burst->mSpeed = 2.2f + pGrade * 0.15f;
    burst->mSize = 0.08f + pGrade * 0.01f;
    burst->mLifetime = 0.6f;
    burst->mGravity = -5.0f;
    // The effect cleans up after itself once the burst is over.
    eng::Destroy(&pRoot, burst->mLifetime);
}

std::string Padded(int pNumber, int pDigits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", pDigits, pNumber);
    return text;
}

// The first-run hint's hand: a pointing hand whose origin is the fingertip, the hand reaching back
// toward the viewer (+Z, lower in the picture), laid flat for the camera looking down on the board.
void BuildHand(GameObject& pHand) {
    const Color skin = Color::Rgb(250, 212, 172);
    const Color cuff = Color::Rgb(80, 150, 235);
    GameObject& model = Child(pHand, "Model");
    model.GetTransform().SetLocalScale(glm::vec3(1.5f));
    Shape(model, Primitive::Capsule, skin, glm::vec3(0.26f, 0.8f, 0.26f), glm::vec3(0.0f, 0.1f, 0.4f),
          glm::vec3(90.0f, 0.0f, 0.0f));
    Shape(model, Primitive::Sphere, skin, glm::vec3(0.86f, 0.36f, 0.8f), glm::vec3(-0.16f, 0.14f, 1.0f));
    // The curled fingers beside the pointing one (toward the picture's right, world -X) and the thumb.
    for (int i = 0; i < 3; ++i)
        Shape(model, Primitive::Sphere, skin, glm::vec3(0.27f), glm::vec3(-0.24f - 0.2f * i, 0.22f, 0.66f));
    Shape(model, Primitive::Capsule, skin, glm::vec3(0.22f, 0.5f, 0.22f), glm::vec3(0.3f, 0.14f, 0.86f),
          glm::vec3(90.0f, 40.0f, 0.0f));
    Shape(model, Primitive::Box, cuff, glm::vec3(0.82f, 0.3f, 0.3f), glm::vec3(-0.16f, 0.2f, 1.48f));
}

// Over the board and its soldiers' heads, a swipe to the left across its middle.
constexpr float HINT_HEIGHT = 2.3f;
constexpr float HINT_REACH = 1.7f;

// A mark the hint lays over the board: see-through white, unlit, casting no shadow, and hidden
// until the hint shows it.
GameObject& HintMark(GameObject& pParent, const std::string& pName, Primitive pShape, const glm::vec3& pSize) {
    GameObject& mark = Child(pParent, pName);
    MeshRenderer& look = Shape(mark, pShape, Color::Rgb(255, 255, 255), pSize);
    look.mColor.A = 0.6f;
    look.mUnlit = true;
    look.mCastShadow = false;
    mark.SetActive(false);
    return mark;
}

void BuildSwipeHint(GameObject& pBoard, BlockSlider& pSlider) {
    GameObject& root = Child(pBoard, "SwipeHint", glm::vec3(0.0f, TRAY_Y + PLATE_THICKNESS + HINT_HEIGHT, 0.0f));
    auto* hint = root.AddComponent<SwipeHint>();
    hint->mSlider = eng::Ref<BlockSlider>(&pSlider);
    // Camera right is world -X: from the picture's right edge to its left.
    hint->mFrom = glm::vec3(-HINT_REACH, 0.0f, 0.2f);
    hint->mTo = glm::vec3(HINT_REACH, 0.0f, 0.2f);

    GameObject& trail = HintMark(root, "Trail", Primitive::Box, glm::vec3(1.0f, 0.02f, 0.2f));
    hint->mTrail = eng::Ref<GameObject>(&trail);

    GameObject& hand = Child(root, "Hand", hint->mFrom);
    BuildHand(hand);
    GameObject& touch = HintMark(hand, "Touch", Primitive::Cylinder, glm::vec3(0.55f, 0.02f, 0.55f));
    hand.SetActive(false);
    hint->mHand = eng::Ref<GameObject>(&hand);
    hint->mTouch = eng::Ref<GameObject>(&touch);
}

}  // namespace

void BoardTemplates::Register() {
    eng::Resources::RegisterTemplate("Prefabs/Blocks/Skin000/BlockUnit_00", BuildBlock);
    eng::Resources::RegisterTemplate("Prefabs/Weapons/Weapon" + Padded(1, 3), BuildSword);
    eng::Resources::RegisterTemplate("Prefabs/Weapons/Weapon" + Padded(2, 3), BuildAxe);
    eng::Resources::RegisterTemplate("Prefabs/Weapons/Weapon" + Padded(3, 3), BuildBow);
    for (int grade = 1; grade <= UPGRADE_FX_COUNT; ++grade)
        eng::Resources::RegisterTemplate("Prefabs/FX/Upgrade/Fx_Upgrade" + std::to_string(grade),
                                         [grade](GameObject& pRoot) { BuildUpgradeFx(pRoot, grade); });
}

BlockSlider* BoardTemplates::CreateBoard(eng::Transform* pParent) {
    eng::Runtime::BeginConstruction();
    GameObject& root = *GameObject::Create("Board", pParent);
    // A low stone plinth on the grass; it stays level while the tray above it tilts.
    GameObject& plinth = Child(root, "Plinth");
    Shape(plinth, Primitive::Box, Color::Rgb(92, 86, 78), glm::vec3(PLINTH_HALF * 2.0f, PLINTH_TOP, PLINTH_HALF * 2.0f),
          glm::vec3(0.0f, PLINTH_TOP * 0.5f, 0.0f))
        .mCastShadow = false;
    // The tray is what tilts: its node sits at the middle of the plate's underside. The plate is
    // 4 cells of 1.25 wide plus a rim; its top is at the blocks' feet.
    GameObject& tray = Child(root, "Tray", glm::vec3(0.0f, TRAY_Y, 0.0f));
    GameObject& plate = Child(tray, "Plate", glm::vec3(0.0f, PLATE_THICKNESS, 0.0f));
    Shape(plate, Primitive::Box, Color::Rgb(70, 52, 38), glm::vec3(PLATE_HALF * 2.0f, PLATE_THICKNESS, PLATE_HALF * 2.0f),
          glm::vec3(0.0f, -PLATE_THICKNESS * 0.5f, 0.0f));
    Shape(plate, Primitive::Box, Color::Rgb(104, 80, 58), glm::vec3(5.2f, 0.04f, 5.2f), glm::vec3(0.0f, 0.0f, 0.0f))
        .mCastShadow = false;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            Shape(plate, Primitive::Box, Color::Rgb(86, 66, 50), glm::vec3(1.14f, 0.02f, 1.14f),
                  glm::vec3((1.5f - r) * 1.25f, 0.02f, (1.5f - c) * 1.25f))
                .mCastShadow = false;
    GameObject& container = Child(tray, "ConBlock", glm::vec3(0.0f, PLATE_THICKNESS + 0.03f, 0.0f));
    auto* slider = root.AddComponent<BlockSlider>();
    slider->mConBlock = eng::Ref<GameObject>(&container);
    slider->mTrans = eng::Ref<GameObject>(&tray);
    BuildSwipeHint(root, *slider);
    eng::Runtime::EndConstruction();
    return slider;
}

}  // namespace game
