#include "game/content/BattleTemplates.h"

#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/HeldItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/HealthBar.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Fracture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/Arrow.h"
#include "game/battle/AutoDestroy.h"
#include "game/battle/AvatarGroup.h"
#include "game/content/BadgeUntilFight.h"
#include "engine/graphics/TextMesh.h"
#include "game/battle/Basement.h"
#include "game/battle/BattlePhysics.h"
#include "game/battle/BreakableUnit.h"
#include "game/battle/Door.h"
#include "game/battle/GroupManager.h"
#include "game/battle/Helper.h"
#include "game/battle/HitEffects.h"
#include "game/battle/ParticleForceField.h"
#include "game/battle/SoldierACTrigger.h"
#include "game/battle/SoldierUnit.h"
#include "game/board/BlockTypes.h"
#include "game/content/UnitBar.h"
#include "game/foundation/ConstFunc.h"
#include "game/foundation/GameConfig.h"

namespace game {
namespace {

// The soldiers' codes are the board's: the base code, and the base code plus weapons 1 to 3.
constexpr int BASE_TYPE = BlockRules::BASE_SOLDIER_TYPE;
constexpr int SWORD_TYPE = BASE_TYPE + 1;
constexpr int AXE_TYPE = BASE_TYPE + 2;
constexpr int BOW_TYPE = BASE_TYPE + 3;
constexpr int MAX_GRADE = BlockRules::BLOCK_MAX_LV;
static_assert(BASE_TYPE == GameConfig::FIRST_SOLDIER_TYPE && BOW_TYPE == GameConfig::LAST_SOLDIER_TYPE);

constexpr eng::Color FRIEND_COLOR = eng::Color::Rgb(52, 116, 235);
constexpr eng::Color ENEMY_COLOR = eng::Color::Rgb(222, 60, 48);
// Dark enough for white figures to read on it (about 8:1).
constexpr eng::Color ENEMY_BADGE_COLOR = eng::Color::Rgb(130, 24, 24);
constexpr eng::Color BOOT_COLOR = eng::Color::Rgb(36, 30, 28);
constexpr eng::Color HORN_COLOR = eng::Color::Rgb(40, 34, 30);
constexpr eng::Color SKIN_COLOR = eng::Color::Rgb(240, 200, 160);
constexpr eng::Color STEEL = eng::Color::Rgb(190, 195, 205);
constexpr eng::Color WOOD = eng::Color::Rgb(130, 86, 48);
// One colour band per grade, dull to bright, so grades read apart at a glance.
constexpr std::array<eng::Color, MAX_GRADE> GRADE_BANDS{
    eng::Color::Rgb(120, 120, 120), eng::Color::Rgb(150, 110, 70), eng::Color::Rgb(90, 170, 90),
    eng::Color::Rgb(60, 180, 200),  eng::Color::Rgb(90, 90, 220),   eng::Color::Rgb(170, 80, 210),
    eng::Color::Rgb(230, 120, 40),  eng::Color::Rgb(235, 200, 40),  eng::Color::Rgb(245, 245, 245),
    eng::Color::Rgb(255, 215, 0)};

// Grows by 3% of the base size per grade, linearly and not compounded: grade 1 gives 1.0, grade 4
// gives 1.09 and grade 10 gives 1.27.
float GradeSize(int pGrade) { return 1.0f + 0.03f * static_cast<float>(pGrade - 1); }

// The position is relative to the parent, so a child also follows its parent's scale. The result
// is a plain reference and gives the caller no ownership.
eng::GameObject& Child(eng::GameObject& pParent, const std::string& pName, const glm::vec3& pLocalPos = glm::vec3(0.0f)) {
    eng::Ref<eng::GameObject> made = eng::GameObject::Create(pName, &pParent.GetTransform());
    made->GetTransform().SetLocalPosition(pLocalPos);
    return *made;
}

// Each call adds another renderer, so one object can carry several shapes. Offset, size and
// rotation belong to the shape and leave the object's own transform alone.
eng::MeshRenderer& Mesh(eng::GameObject& pObject, eng::Primitive pShape, eng::Color pColor, const glm::vec3& pOffset,
                        const glm::vec3& pSize, const glm::vec3& pEuler = glm::vec3(0.0f)) {
    auto* mesh = pObject.AddComponent<eng::MeshRenderer>();
    mesh->mShape = pShape;
    mesh->mColor = pColor;
    mesh->mOffset = pOffset;
    mesh->mSize = pSize;
    mesh->mEulerOffset = pEuler;
    return *mesh;
}

// Holds only what is the same for every soldier. Side, grade and weapon are absent here; they
// belong to the avatar templates.
void BuildSoldierBody(eng::GameObject& pRoot) {
    auto* body = pRoot.AddComponent<eng::Rigidbody>();
    body->SetMass(1.0f);
    // Contacts in a crowd would otherwise tip the capsule over.
    body->SetFreezeRotation(true);
    body->SetNeverSleep(true);
    auto* capsule = pRoot.AddComponent<eng::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.0f);
    // Half the capsule's height, which puts the root's origin at the soldier's feet.
    capsule->SetCenter(glm::vec3(0.0f, 0.5f, 0.0f));
    pRoot.AddComponent<SoldierUnit>();
    pRoot.AddComponent<eng::HealthBar>();
    pRoot.AddComponent<UnitBar>();
    Child(pRoot, "AvatarTrans");
    Child(pRoot, "SpawnFF", glm::vec3(0.0f, 0.3f, 0.0f)).AddComponent<ParticleForceField>();
}

// The weapon node hangs under the scaled model, so the weapon grows with the soldier's grade.
void AddWeapon(eng::GameObject& pModel, int pUnitType) {
    eng::GameObject& hand = Child(pModel, "Weapon", glm::vec3(0.28f, 0.45f, 0.12f));
    hand.AddComponent<eng::HeldItem>();
    switch (pUnitType) {
        case SWORD_TYPE:  // a straight blade with a cross guard
            Mesh(hand, eng::Primitive::Box, STEEL, glm::vec3(0.0f, 0.3f, 0.0f), glm::vec3(0.06f, 0.55f, 0.12f));
            Mesh(hand, eng::Primitive::Box, WOOD, glm::vec3(0.0f, 0.03f, 0.0f), glm::vec3(0.2f, 0.05f, 0.06f));
            break;
        case AXE_TYPE:  // a long shaft with a broad head
            Mesh(hand, eng::Primitive::Cylinder, WOOD, glm::vec3(0.0f, 0.25f, 0.0f), glm::vec3(0.05f, 0.45f, 0.05f));
            Mesh(hand, eng::Primitive::Wedge, STEEL, glm::vec3(0.0f, 0.65f, 0.1f), glm::vec3(0.05f, 0.25f, 0.22f));
            break;
        case BOW_TYPE:  // a tall bow held upright and a quiver on the back
            Mesh(hand, eng::Primitive::Box, WOOD, glm::vec3(0.0f, 0.2f, 0.0f), glm::vec3(0.04f, 0.8f, 0.04f),
                 glm::vec3(12.0f, 0.0f, 0.0f));
            // The quiver goes on the model and not on the hand, so moving the hand leaves it on
            // the back.
            Mesh(pModel, eng::Primitive::Cylinder, WOOD, glm::vec3(0.0f, 0.55f, -0.2f), glm::vec3(0.12f, 0.2f, 0.12f),
                 glm::vec3(20.0f, 0.0f, 0.0f));
            break;
        default:  // bare fists
            Mesh(hand, eng::Primitive::Sphere, SKIN_COLOR, glm::vec3(0.0f), glm::vec3(0.12f));
            break;
    }
}

void BuildAvatar(eng::GameObject& pRoot, int pUnitType, int pGrade, bool pFriend) {
    pRoot.AddComponent<AvatarGroup>();
    const eng::Color army = pFriend ? FRIEND_COLOR : ENEMY_COLOR;
    // A little larger than the body's collider, so that a crowd reads as bodies touching.
    const float size = BattleTemplates::MODEL_SCALE * GradeSize(pGrade);
    eng::GameObject& model = Child(pRoot, "Model");
    model.GetTransform().SetLocalScale(glm::vec3(size));
    auto* animator = model.AddComponent<eng::Animator>();
    animator->AddState("TriggerIdle", 1.0f, true);
    animator->AddState("TriggerRun", 0.6f, true);
    animator->AddState("TriggerAttack", ConstFunc::GetAtkAniLength(pUnitType), false);
    animator->AddState("TriggerWin", 1.0f, true);

    Mesh(model, eng::Primitive::Capsule, army, glm::vec3(0.0f, 0.42f, 0.0f), glm::vec3(0.46f, 0.3f, 0.4f));
    Mesh(model, eng::Primitive::Sphere, SKIN_COLOR, glm::vec3(0.0f, 0.88f, 0.0f), glm::vec3(0.3f));
    // Dark boots round the feet: every soldier stands out of the grass by its outline.
    Mesh(model, eng::Primitive::Cylinder, BOOT_COLOR, glm::vec3(0.0f, 0.04f, 0.0f), glm::vec3(0.52f, 0.04f, 0.46f));
    // The grade band around the waist.
    Mesh(model, eng::Primitive::Cylinder, GRADE_BANDS[static_cast<size_t>(pGrade - 1)], glm::vec3(0.0f, 0.4f, 0.0f),
         glm::vec3(0.5f, 0.04f, 0.5f));
    if (pGrade >= 4)  // a helmet from grade 4
        Mesh(model, eng::Primitive::Cone, STEEL, glm::vec3(0.0f, 1.02f, 0.0f), glm::vec3(0.32f, 0.18f, 0.32f));
    if (pGrade >= 7)  // and a plume in the army's colour from grade 7
        Mesh(model, eng::Primitive::Box, army, glm::vec3(0.0f, 1.16f, -0.05f), glm::vec3(0.05f, 0.16f, 0.2f));
    AddWeapon(model, pUnitType);
    if (!pFriend) {
        // Horns on the enemy's head: the armies differ in shape, not in colour alone.
        for (float side : {-1.0f, 1.0f})
            Mesh(model, eng::Primitive::Cone, HORN_COLOR, glm::vec3(side * 0.15f, 1.02f, 0.0f),
                 glm::vec3(0.09f, 0.2f, 0.09f), glm::vec3(0.0f, 0.0f, -side * 35.0f));
        // The enemy's grade as a badge like a block's, by its feet on the picture's left.
        eng::GameObject& badge = Child(pRoot, "GradeBadge", glm::vec3(0.35f, 0.05f, 0.35f));
        auto* text = badge.AddComponent<eng::TextMesh>();
        text->mText = std::to_string(pGrade);
        text->mColor = eng::Color::Rgb(255, 255, 255);
        text->mHeight = 0.4f;
        text->mBadge = true;
        text->mBadgeColor = ENEMY_BADGE_COLOR;
        badge.AddComponent<BadgeUntilFight>();
    }
}

void BuildArrow(eng::GameObject& pRoot) {
    pRoot.SetLayer(LAYER_ARROW);
    auto* body = pRoot.AddComponent<eng::Rigidbody>();
    // Kinematic and without gravity, the arrow is not moved by forces; its flight has to be driven
    // by code.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* trigger = pRoot.AddComponent<eng::SphereCollider>();
    trigger->SetRadius(0.15f);
    // A trigger reports overlaps without pushing the soldiers it touches.
    trigger->SetIsTrigger(true);
    // Turned 90 degrees about X, the shaft lies along Z, with the tip at the +Z end.
    Mesh(pRoot, eng::Primitive::Cylinder, WOOD, glm::vec3(0.0f), glm::vec3(0.03f, 0.25f, 0.03f),
         glm::vec3(90.0f, 0.0f, 0.0f));
    Mesh(pRoot, eng::Primitive::Cone, STEEL, glm::vec3(0.0f, 0.0f, 0.28f), glm::vec3(0.06f, 0.06f, 0.06f),
         glm::vec3(90.0f, 0.0f, 0.0f));
    pRoot.AddComponent<Arrow>();
}

// A burst of the army's colour where a soldier fell, and its emptied bar fading above it. The
// burst starts at the chest: from the feet it would open inside the bodies around it and be lost
// in a crowd.
void BuildDeathFx(eng::GameObject& pRoot, eng::Color pColor) {
    // The effect is not told the fallen soldier's grade, so grade 1 stands in for all: a head
    // height of 1.08 * 1.25 = 1.35 puts the chest at 0.675.
    const glm::vec3 chest(0.0f, 0.5f * BattleTemplates::HeadHeight(1), 0.0f);
    auto* burst = pRoot.AddComponent<eng::ParticleBurst>();
    burst->mOffset = chest;
    burst->mColor = pColor;
    // Fast and large enough to fly clear of the bodies around it.
    burst->mCount = 32;
    burst->mSpeed = 4.2f;
    burst->mSize = 0.22f;
    burst->mLifetime = 0.85f;
    // A few bright flecks among them, so it reads as a blow and not only as paint.
    auto* white = pRoot.AddComponent<eng::ParticleBurst>();
    white->mOffset = chest;
    white->mColor = eng::Color::Rgb(255, 250, 220);
    white->mCount = 8;
    white->mSpeed = 4.0f;
    white->mSize = 0.08f;
    white->mLifetime = 0.35f;
    auto* bar = pRoot.AddComponent<eng::HealthBar>();
    bar->mColor = pColor;
    bar->mStartsEmptied = true;
    bar->mLift = BattleTemplates::HeadHeight(1) + 0.25f;
    // Longer than both burst lifetimes (0.85 and 0.35), so removing the object does not cut the
    // particles short.
    pRoot.AddComponent<AutoDestroy>()->Delay = 3.0f;
}

// The flash of a blow: a few hot sparks thrown out and falling fast.
void BuildHitSpark(eng::GameObject& pRoot) {
    auto* burst = pRoot.AddComponent<eng::ParticleBurst>();
    burst->mColor = eng::Color::Rgb(255, 236, 150);
    burst->mCount = 9;
    burst->mSpeed = 3.5f;
    burst->mSize = 0.075f;
    burst->mLifetime = 0.22f;
    burst->mGravity = -9.0f;
}

// A tower of stacked blocks behind a wall: the colliders sit on the base itself, the looks on
// breakable pieces cut by the fracture layer when the base collapses.
void BuildBase(eng::GameObject& pRoot, bool pFriend) {
    pRoot.SetLayer(pFriend ? LAYER_FRIEND : LAYER_ENEMY);
    const eng::Color army = pFriend ? FRIEND_COLOR : ENEMY_COLOR;
    constexpr eng::Color STONE = eng::Color::Rgb(150, 145, 135);
    const float back = pFriend ? -1.2f : 1.2f;
    const glm::vec3 wallAt(0.0f, BattleTemplates::BASE_WALL_SIZE.y * 0.5f, 0.0f);
    const glm::vec3 towerAt(0.0f, BattleTemplates::BASE_TOWER_SIZE.y * 0.5f, back);
    auto* wall = pRoot.AddComponent<eng::BoxCollider>();
    wall->SetSize(BattleTemplates::BASE_WALL_SIZE);
    wall->SetCenter(wallAt);
    auto* tower = pRoot.AddComponent<eng::BoxCollider>();
    tower->SetSize(BattleTemplates::BASE_TOWER_SIZE);
    tower->SetCenter(towerAt);
    auto* base = pRoot.AddComponent<Basement>();

    struct PieceSpec {
        const char* Name;
        glm::vec3 Pos;
        glm::vec3 Size;
        eng::Color Color;
    };
    const std::array<PieceSpec, 3> pieces{{{"Wall", wallAt, BattleTemplates::BASE_WALL_SIZE, STONE},
                                           {"Tower", towerAt, BattleTemplates::BASE_TOWER_SIZE, STONE},
                                           {"Banner", glm::vec3(0.0f, 3.4f, back), glm::vec3(0.8f, 0.8f, 0.1f), army}}};
    for (const PieceSpec& spec : pieces) {
        eng::GameObject& piece = Child(pRoot, spec.Name);
        piece.AddComponent<BreakableUnit>();
        eng::GameObject& block = Child(piece, std::string(spec.Name) + "Mesh", spec.Pos);
        Mesh(block, eng::Primitive::Box, spec.Color, glm::vec3(0.0f), spec.Size);
        auto* shatter = block.AddComponent<eng::Fracture>();
        shatter->mPieces = glm::ivec3(3, 2, 2);
        base->mBreakables.emplace_back(piece.GetComponent<BreakableUnit>());
    }
}

void BuildDoor(eng::GameObject& pRoot) {
    constexpr eng::Color FRAME = eng::Color::Rgb(110, 80, 50);
    auto* volume = pRoot.AddComponent<eng::BoxCollider>();
    volume->SetSize(glm::vec3(3.0f, 2.5f, 1.0f));
    volume->SetCenter(glm::vec3(0.0f, 1.25f, 0.0f));
    // Soldiers can walk through the opening, and the overlap is what gets reported.
    volume->SetIsTrigger(true);
    Mesh(pRoot, eng::Primitive::Box, FRAME, glm::vec3(-1.6f, 1.3f, 0.0f), glm::vec3(0.3f, 2.6f, 0.4f));
    Mesh(pRoot, eng::Primitive::Box, FRAME, glm::vec3(1.6f, 1.3f, 0.0f), glm::vec3(0.3f, 2.6f, 0.4f));
    // The lintel spans the posts' outer faces: 1.6 + 0.15 = 1.75 to each side, 3.5 in all.
    Mesh(pRoot, eng::Primitive::Box, FRAME, glm::vec3(0.0f, 2.7f, 0.0f), glm::vec3(3.5f, 0.3f, 0.4f));
    auto* glow = &Mesh(pRoot, eng::Primitive::Plane, eng::Color{1.0f, 0.95f, 0.6f, 0.6f}, glm::vec3(0.0f, 1.25f, 0.0f),
                       glm::vec3(0.3f, 1.0f, 0.25f), glm::vec3(90.0f, 0.0f, 0.0f));
    // Drawn without scene lighting, so the glow keeps its brightness in shade.
    glow->mUnlit = true;
    pRoot.AddComponent<Door>();
}

}  // namespace

void BattleTemplates::Register() {
    eng::Resources::RegisterTemplate("Prefabs/Soldiers/Soldier", BuildSoldierBody);
    // Skin 0 is the friendly army and 100 the enemy. Two skins, four types and ten grades make 80
    // avatar templates, each capturing its values by copy because the builder can run after the
    // loops have ended.
    for (int skin : {0, 100}) {
        const bool isFriend = skin == 0;
        for (int type = BASE_TYPE; type <= BOW_TYPE; ++type)
            for (int grade = 1; grade <= MAX_GRADE; ++grade)
                eng::Resources::RegisterTemplate(GroupManager::AvatarPath(type, grade, skin),
                                                 [type, grade, isFriend](eng::GameObject& pRoot) {
                                                     BuildAvatar(pRoot, type, grade, isFriend);
                                                 });
    }
    // Every grade has its own path, such as Prefabs/Bullets/Arrow10103_1, but all ten share one
    // builder and look alike.
    for (int grade = 1; grade <= MAX_GRADE; ++grade)
        eng::Resources::RegisterTemplate("Prefabs/Bullets/Arrow" + std::to_string(BOW_TYPE) + "_" + std::to_string(grade),
                                         BuildArrow);
    eng::Resources::RegisterTemplate("Prefabs/FX/FriendDie",
                                     [](eng::GameObject& pRoot) { BuildDeathFx(pRoot, FRIEND_COLOR); });
    eng::Resources::RegisterTemplate("Prefabs/FX/EnemyDie",
                                     [](eng::GameObject& pRoot) { BuildDeathFx(pRoot, ENEMY_COLOR); });
    eng::Resources::RegisterTemplate(HitEffects::PATH_SPARK, BuildHitSpark);
    eng::Resources::RegisterTemplate(PATH_FRIEND_BASE, [](eng::GameObject& pRoot) { BuildBase(pRoot, true); });
    eng::Resources::RegisterTemplate(PATH_ENEMY_BASE, [](eng::GameObject& pRoot) { BuildBase(pRoot, false); });
    eng::Resources::RegisterTemplate(PATH_DOOR, BuildDoor);
}

// Gives other code the army colours, which are private to this file.
eng::Color BattleTemplates::ArmyColor(bool pFriend) { return pFriend ? FRIEND_COLOR : ENEMY_COLOR; }

eng::Color BattleTemplates::EnemyBadgeColor() { return ENEMY_BADGE_COLOR; }

// The head's top at 0.88 + 0.15 in the model, a little more with a helmet, all on the model's scale.
float BattleTemplates::HeadHeight(int pGrade) { return 1.08f * MODEL_SCALE * GradeSize(pGrade); }

}  // namespace game
