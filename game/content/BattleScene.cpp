#include "game/content/BattleScene.h"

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
#include "game/battle/Basement.h"
#include "game/battle/Door.h"
#include "game/battle/EnemyManager.h"
#include "game/board/BlockSlider.h"
#include "game/content/BattleCanvas.h"
#include "game/content/BattleTemplates.h"
#include "game/content/BoardTemplates.h"
#include "game/content/SoundSet.h"
#include "game/flow/GameLogic.h"
#include "game/ui/AudioManager.h"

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
        go.AddComponent<eng::BoxCollider>()->SetSize(vec3(8.0f, 2.0f, 1.0f));
        base = go.AddComponent<Basement>();
    }
    return *base;
}

// A plane of size one is this many units on a side.
constexpr float PLANE_SIDE = 10.0f;

// Invisible walls just outside the ground's edges: a soldier shoved by a crowd stays on the field
// instead of sliding off and falling where nobody can reach it.
void BuildWalls(GameObject& pGround) {
    const vec2 half = BattleScene::FIELD_SIZE * 0.5f;
    const float t = BattleScene::WALL_THICKNESS;
    const float h = BattleScene::WALL_HEIGHT;
    struct Wall {
        const char* Name;
        vec3 Centre;
        vec3 Size;
    };
    const Wall walls[] = {
        {"WallLeft", vec3(-half.x - t * 0.5f, h * 0.5f - 1.0f, 0.0f), vec3(t, h, BattleScene::FIELD_SIZE.y + 2.0f * t)},
        {"WallRight", vec3(half.x + t * 0.5f, h * 0.5f - 1.0f, 0.0f), vec3(t, h, BattleScene::FIELD_SIZE.y + 2.0f * t)},
        {"WallFar", vec3(0.0f, h * 0.5f - 1.0f, -half.y - t * 0.5f), vec3(BattleScene::FIELD_SIZE.x, h, t)},
        {"WallNear", vec3(0.0f, h * 0.5f - 1.0f, half.y + t * 0.5f), vec3(BattleScene::FIELD_SIZE.x, h, t)},
    };
    for (const Wall& w : walls) {
        GameObject& go = Make(w.Name, vec3(0.0f), &pGround);
        auto* box = go.AddComponent<eng::BoxCollider>();
        box->SetSize(w.Size);
        box->SetCenter(w.Centre);
    }
}

}  // namespace

void BattleScene::Register() { eng::SceneManager::Register(BUILD_INDEX, "Battle", Build); }

void BattleScene::Build() {
    // Behind the friendly lines, looking over the whole field; the level flow moves it from here.
    GameObject& camGo = Make("Main Camera", vec3(0.0f, 14.0f, 23.0f));
    camGo.GetTransform().SetEulerAngles(vec3(40.0f, 180.0f, 0.0f));
    auto* cam = camGo.AddComponent<eng::Camera>();

    GameObject& light = Make("Directional Light", vec3(0.0f, 20.0f, 0.0f));
    light.GetTransform().SetEulerAngles(vec3(50.0f, 150.0f, 0.0f));
    light.AddComponent<eng::Light>();

    GameObject& ground = Make("Ground", vec3(0.0f));
    auto* floor = ground.AddComponent<eng::BoxCollider>();
    floor->SetSize(vec3(FIELD_SIZE.x, 1.0f, FIELD_SIZE.y));
    floor->SetCenter(vec3(0.0f, -0.5f, 0.0f));
    auto* grass = ground.AddComponent<eng::MeshRenderer>();
    grass->mShape = eng::Primitive::Plane;
    grass->mColor = eng::Color::Rgb(110, 170, 90);
    grass->mSize = vec3(FIELD_SIZE.x / PLANE_SIDE, 1.0f, FIELD_SIZE.y / PLANE_SIDE);
    grass->mCastShadow = false;
    BuildWalls(ground);

    // Both groups register before anything makes a soldier.
    GameObject& armyGo = Make("ArmyGroup", vec3(0.0f));
    auto* army = armyGo.AddComponent<ArmyManager>();
    army->MyBase = eng::Ref<Basement>(
        &PlaceBase(BattleTemplates::PATH_FRIEND_BASE, "FriendBase", vec3(0.0f, 0.0f, FRIEND_BASE_Z), armyGo, 9));

    GameObject& enemyGo = Make("EnemyGroup", vec3(0.0f));
    auto* enemy = enemyGo.AddComponent<EnemyManager>();
    enemy->SoldierPosZs = {-2.0f, -3.5f, -5.0f};
    GameObject& enemyBaseGo = Place(BattleTemplates::PATH_ENEMY_BASE, "EnemyBase", vec3(0.0f, 0.0f, ENEMY_BASE_Z), enemyGo);
    enemyBaseGo.GetTransform().SetEulerAngles(vec3(0.0f, 180.0f, 0.0f));
    Basement* enemyBase = enemyBaseGo.GetComponent<Basement>();
    if (!enemyBase) {
        enemyBaseGo.SetLayer(10);
        enemyBaseGo.AddComponent<eng::BoxCollider>()->SetSize(vec3(8.0f, 2.0f, 1.0f));
        enemyBase = enemyBaseGo.AddComponent<Basement>();
    }
    enemy->MyBase = eng::Ref<Basement>(enemyBase);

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
