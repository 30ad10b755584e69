#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/battle/TargetGrid.h"

namespace eng {
class Transform;
}

namespace game {

class Basement;
class SoldierUnit;
class WarUnit;

// One side of the battle: makes its soldiers, keeps them (the dead stay listed), owns its base,
// answers nearest-soldier searches and gives orders to all its soldiers at once.
class GroupManager : public eng::Component {
public:
    std::function<void()> DelSoldierDie;
    std::function<void()> DelSoldierClear;
    std::function<void()> DelBaseDestroy;
    eng::Ref<Basement> MyBase;
    std::vector<float> SoldierPosZs;

    eng::Transform* mTrans = nullptr;  // new soldier bodies are made under it
    std::vector<eng::Ref<SoldierUnit>> mSoldierList;
    std::shared_ptr<const eng::Template> mSoldierPrefb;
    std::unordered_map<std::string, std::shared_ptr<const eng::Template>> mAvatarPrefabDic;
    std::int32_t mSoldierCount = 0;

    std::int32_t SoldierCount() const { return mSoldierCount; }
    // The soldiers of this side still alive, in the order they were made.
    std::vector<const SoldierUnit*> LivingSoldiers() const;

    virtual void Init(std::int32_t pBaseHp);
    // A soldier of this side, placed by the side; null when its templates are missing.
    virtual SoldierUnit* CreateSoldier(std::int32_t pUnitType, std::int32_t pGrade, bool pInitFreeze,
                                       std::int32_t pSkin) = 0;
    virtual void HandleSoldierClear() {}
    virtual void HandleBaseDestroy() {}

    SoldierUnit* GetNewSoldier(std::int32_t pUnitType, std::int32_t pGrade, std::int32_t pSkinID);
    void RemoveSoldier(SoldierUnit* pSoldier);
    // The nearest living soldier to pRefPos, within pLimit when it is above 0; ties go to the
    // soldier made earlier. During physics steps large groups answer from a grid that gives the
    // same soldier as the pass over the list.
    WarUnit* GetNearestTarget(const glm::vec3& pRefPos, float pLimit = -1.0f);
    WarUnit* GetNearestTargetLinear(const glm::vec3& pRefPos, float pLimit = -1.0f) const;
    WarUnit* GetNearestTargetByGrid(const glm::vec3& pRefPos, float pLimit = -1.0f);
    std::int32_t GetArmyPoint() const;

    void ActiveAllSoldier();
    void AssembleSoldier(const glm::vec3& pAssemblePos);
    void Win();
    void Lose();

    // The "Skin" folder of a skin number: at least three digits ("Skin000", "Skin1234").
    static std::string SkinFolder(std::int32_t pSkin);
    static std::string AvatarPath(std::int32_t pUnitType, std::int32_t pGrade, std::int32_t pSkin);

    // Below this many soldiers the plain pass is cheaper than keeping a grid.
    static constexpr size_t GRID_MIN_SOLDIERS = 48;

protected:
    // Shared set-up of a registered group.
    void SetUp();
    void OnSoldierDie();
    void OnBaseDestroy();
    // Positions or membership changed outside the physics step's bookkeeping.
    void ListChanged() { ++mListVersion; }

private:
    std::uint64_t mListVersion = 1;
    TargetGrid mGrid;
};

}  // namespace game
