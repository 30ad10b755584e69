#include "game/content/BattleScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattlePhysics.h"
#include "game/battle/Basement.h"
#include "game/battle/Door.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/Helper.h"
#include "game/board/BlockSlider.h"
#include "game/content/BaseCollapse.h"
#include "game/content/BattleCanvas.h"
#include "game/content/BattleTemplates.h"
#include "game/content/CameraLens.h"
#include "game/content/SafeColours.h"
#include "game/content/BoardTemplates.h"
#include "game/content/SoundSet.h"
#include "game/flow/GameLogic.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ReadingSettings.h"
#include "engine/core/Trig.h"

namespace game {

namespace {

using eng::GameObject;
using glm::vec2;
using glm::vec3;

GameObject& Make(const std::string& pName, const vec3& pPos, GameObject* pParent = nullptr) {
    GameObject& go = *GameObject::Create(pName, pParent ? &pParent->GetTransform() : nullptr);
    go.GetTransform().SetLocalPosition(pPos);
    return go;
}

// An editor template placed in the scene; an empty object when the template is not there.
GameObject& Place(const char* pPath, const std::string& pName, const vec3& pPos, GameObject& pParent) {
    if (auto tpl = eng::Resources::LoadTemplate(pPath)) {
        eng::Ref<GameObject> go = eng::Instantiate(*tpl, &pParent.GetTransform());
        go->SetName(pName);
        go->GetTransform().SetPosition(pPos);
        return *go;
    }
    return Make(pName, pPos, &pParent);
}

Basement& PlaceBase(const char* pPath, const std::string& pName, const vec3& pPos, GameObject& pGroup, int pLayer) {
    GameObject& go = Place(pPath, pName, pPos, pGroup);
    Basement* base = go.GetComponent<Basement>();
    if (!base) {
        go.SetLayer(pLayer);
        go.AddComponent<eng::BoxCollider>()->SetSize(BattleTemplates::BASE_WALL_SIZE);
        base = go.AddComponent<Basement>();
    }
    return *base;
}

// A plane of size one is this many units on a side.
constexpr float PLANE_SIDE = 10.0f;
constexpr float GRASS_TILE = 20.0f;
constexpr float FAR_GRASS_TILE = 80.0f;
// Half the side of the square of small tiles round the field's centre (a whole number of large ones).
constexpr float NEAR_GRASS = 80.0f;

// Invisible walls just outside the field's edges: a soldier shoved by a crowd stays on the field
// (and in the picture) instead of sliding off it. Each wall's inner face lies on an edge.
void BuildWalls(GameObject& pGround) {
    const float t = BattleScene::WALL_THICKNESS;
    const float h = BattleScene::WALL_HEIGHT;
    const float nearX = BattleScene::FIELD_NEAR_HALF_WIDTH, farX = BattleScene::FIELD_FAR_HALF_WIDTH;
    const float nearZ = BattleScene::FIELD_NEAR_Z, farZ = BattleScene::FIELD_FAR_Z;
    const float y = h * 0.5f - 1.0f;
    const auto wall = [&](const char* pName, const vec3& pCentre, const vec3& pSize, float pYaw) {
        GameObject& go = Make(pName, pCentre, &pGround);
        go.SetLayer(LAYER_FIELD_EDGE);
        go.GetTransform().SetEulerAngles(vec3(0.0f, pYaw, 0.0f));
        go.AddComponent<eng::BoxCollider>()->SetSize(pSize);
    };
    for (float side : {-1.0f, 1.0f}) {
        // From the near corner to the far one, pushed out by half the thickness.
        const vec2 a(side * nearX, nearZ), b(side * farX, farZ);
        const vec2 along = glm::normalize(b - a);
        const vec2 out = vec2(-along.y, along.x) * (glm::dot(vec2(-along.y, along.x), vec2(side, 0.0f)) > 0 ? 1.0f : -1.0f);
        const vec2 mid = (a + b) * 0.5f + out * (t * 0.5f);
        const float yaw = glm::degrees(eng::Trig::Atan2(along.x, along.y));
        wall(side < 0 ? "WallLeft" : "WallRight", vec3(mid.x, y, mid.y), vec3(t, h, glm::length(b - a) + 2.0f * t), yaw);
    }
    wall("WallFar", vec3(0.0f, y, farZ - t * 0.5f), vec3(2.0f * (farX + 2.0f * t), h, t), 0.0f);
    wall("WallNear", vec3(0.0f, y, nearZ + t * 0.5f), vec3(2.0f * (nearX + 2.0f * t), h, t), 0.0f);
}

// A low kerb along the field's side and far edges, so the player sees where the fight can go.
void BuildKerb(GameObject& pGround) {
    const eng::Color stone = eng::Color::Rgb(150, 140, 120);
    const float nearX = BattleScene::FIELD_NEAR_HALF_WIDTH, farX = BattleScene::FIELD_FAR_HALF_WIDTH;
    const float nearZ = BattleScene::FIELD_NEAR_Z, farZ = BattleScene::FIELD_FAR_Z;
    constexpr float WIDTH = 0.35f, HEIGHT = 0.12f;
    const auto kerb = [&](const char* pName, const vec2& pA, const vec2& pB) {
        const vec2 mid = (pA + pB) * 0.5f;
        GameObject& go = Make(pName, vec3(mid.x, 0.0f, mid.y), &pGround);
        go.GetTransform().SetEulerAngles(vec3(0.0f, glm::degrees(eng::Trig::Atan2(pB.x - pA.x, pB.y - pA.y)), 0.0f));
        auto* mesh = go.AddComponent<eng::MeshRenderer>();
        mesh->mShape = eng::Primitive::Box;
        mesh->mColor = stone;
        mesh->mOffset = vec3(0.0f, HEIGHT * 0.5f, 0.0f);
        mesh->mSize = vec3(WIDTH, HEIGHT, glm::length(pB - pA) + WIDTH);
        mesh->mCastShadow = false;
    };
    const float o = WIDTH * 0.5f;
    kerb("KerbLeft", vec2(-nearX - o, nearZ), vec2(-farX - o, farZ - o));
    kerb("KerbRight", vec2(nearX + o, nearZ), vec2(farX + o, farZ - o));
    kerb("KerbFar", vec2(-farX - o, farZ - o), vec2(farX + o, farZ - o));
}

}  // namespace

float BattleScene::FieldHalfWidth(float pZ) {
    const float along = std::clamp((FIELD_NEAR_Z - pZ) / (FIELD_NEAR_Z - FIELD_FAR_Z), 0.0f, 1.0f);
    return FIELD_NEAR_HALF_WIDTH + (FIELD_FAR_HALF_WIDTH - FIELD_NEAR_HALF_WIDTH) * along;
}

bool BattleScene::OnField(const vec3& pPos, float pMargin) {
    return pPos.z <= FIELD_NEAR_Z - pMargin && pPos.z >= FIELD_FAR_Z + pMargin &&
           std::fabs(pPos.x) <= FieldHalfWidth(pPos.z) - pMargin;
}

void BattleScene::Register() { eng::SceneManager::Register(BUILD_INDEX, "Battle", Build); }

void BattleScene::Build() {
    // The player's language and text size, before any text is made.
    ReadingSettings::Apply();
    SafeColours::Apply();
    // Behind the friendly lines, looking over the whole field; the level flow moves it from here.
    GameObject& camGo = Make("Main Camera", vec3(0.0f, 14.0f, 23.0f));
    camGo.GetTransform().SetEulerAngles(vec3(40.0f, 180.0f, 0.0f));
    auto* cam = camGo.AddComponent<eng::Camera>();
    camGo.AddComponent<CameraLens>();

    GameObject& light = Make("Directional Light", vec3(0.0f, 20.0f, 0.0f));
    light.GetTransform().SetEulerAngles(vec3(50.0f, 150.0f, 0.0f));
    light.AddComponent<eng::Light>();

    GameObject& ground = Make("Ground", vec3(0.0f));
    auto* floor = ground.AddComponent<eng::BoxCollider>();
    floor->SetSize(vec3(GROUND_SIZE.x, 1.0f, GROUND_SIZE.y));
    floor->SetCenter(vec3(0.0f, -0.5f, 0.0f));
    // In tiles: the renderer fogs by corner, and one plane's far corners would tint it all. Near
    // the field the tiles are small; out where the fog has them all they are four times larger.
    auto tile = [&](float pX, float pZ, float pSide) {
        auto* grass = ground.AddComponent<eng::MeshRenderer>();
        grass->mShape = eng::Primitive::Plane;
        grass->mColor = eng::Color::Rgb(110, 170, 90);
        grass->mOffset = vec3(pX + pSide * 0.5f, 0.0f, pZ + pSide * 0.5f);
        grass->mSize = vec3(pSide / PLANE_SIDE, 1.0f, pSide / PLANE_SIDE);
        grass->mCastShadow = false;
    };
    for (float x = -NEAR_GRASS; x < NEAR_GRASS - 0.1f; x += GRASS_TILE)
        for (float z = -NEAR_GRASS; z < NEAR_GRASS - 0.1f; z += GRASS_TILE) tile(x, z, GRASS_TILE);
    for (float x = -GROUND_SIZE.x * 0.5f; x < GROUND_SIZE.x * 0.5f - 0.1f; x += FAR_GRASS_TILE)
        for (float z = -GROUND_SIZE.y * 0.5f; z < GROUND_SIZE.y * 0.5f - 0.1f; z += FAR_GRASS_TILE) {
            const bool inside = x >= -NEAR_GRASS - 0.1f && x + FAR_GRASS_TILE <= NEAR_GRASS + 0.1f &&
                                z >= -NEAR_GRASS - 0.1f && z + FAR_GRASS_TILE <= NEAR_GRASS + 0.1f;
            if (!inside) tile(x, z, FAR_GRASS_TILE);
        }
    BuildWalls(ground);
    BuildKerb(ground);

    // Both groups register before anything makes a soldier.
    GameObject& armyGo = Make("ArmyGroup", vec3(0.0f));
    auto* army = armyGo.AddComponent<ArmyManager>();
    army->MyBase = eng::Ref<Basement>(
        &PlaceBase(BattleTemplates::PATH_FRIEND_BASE, "FriendBase", vec3(0.0f, 0.0f, FRIEND_BASE_Z), armyGo, LAYER_FRIEND));

    GameObject& enemyGo = Make("EnemyGroup", vec3(0.0f));
    auto* enemy = enemyGo.AddComponent<EnemyManager>();
    enemy->SoldierPosZs.assign(std::begin(ENEMY_ROWS_Z), std::end(ENEMY_ROWS_Z));
    Basement* enemyBase =
        &PlaceBase(BattleTemplates::PATH_ENEMY_BASE, "EnemyBase", vec3(0.0f, 0.0f, ENEMY_BASE_Z), enemyGo, LAYER_ENEMY);
    GameObject& enemyBaseGo = enemyBase->GetGameObject();
    enemyBaseGo.GetTransform().SetEulerAngles(vec3(0.0f, 180.0f, 0.0f));
    enemy->MyBase = eng::Ref<Basement>(enemyBase);
    enemyBaseGo.AddComponent<BaseCollapse>()->mBase = eng::Ref<Basement>(enemyBase);

    // The board sits on the ground in front of the friendly base; the level flow lowers it.
    GameObject& boardRoot = Make("BoardRoot", vec3(0.0f, 0.0f, BOARD_Z));
    BlockSlider* slider = BoardTemplates::CreateBoard(&boardRoot.GetTransform());

    GameObject& doorGo = Place(BattleTemplates::PATH_DOOR, "ExitDoor", vec3(0.0f, 0.0f, DOOR_Z), *GameObject::Create("Exit"));
    Door* door = doorGo.GetComponent<Door>();
    if (!door) {
        auto* volume = doorGo.AddComponent<eng::BoxCollider>();
        volume->SetSize(vec3(3.0f, 2.5f, 1.0f));
        volume->SetCenter(vec3(0.0f, 1.25f, 0.0f));
        volume->SetIsTrigger(true);
        door = doorGo.AddComponent<Door>();
    }

    BattleCanvas::Build();

    GameObject& audioGo = Make("AudioManager", vec3(0.0f));
    audioGo.AddComponent<eng::AudioListener>();
    auto* audio = audioGo.AddComponent<AudioManager>();
    audio->soundPacks = SoundSet::Packs();

    GameObject& logicGo = Make("GameLogic", vec3(0.0f));
    auto* logic = logicGo.AddComponent<GameLogic>();
    logic->mCam = eng::Ref<eng::Camera>(cam);
    logic->mSlider = eng::Ref<BlockSlider>(slider);
    logic->mDoor = eng::Ref<Door>(door);
}

}  // namespace game
