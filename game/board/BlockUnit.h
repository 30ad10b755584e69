#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/board/BlockCoord.h"
#include "game/board/BlockTypes.h"
#include "game/board/MergeType.h"

namespace eng {
class Rigidbody;
class TextMesh;
}  // namespace eng

namespace game {

class SoldierUnit;

// One block of the merge board. It shows what its type values stand for (a frozen friendly soldier
// or a weapon model) and plays its own animations; the board changes the values itself.
class BlockUnit : public eng::Component {
public:
    static constexpr float GROW_TIME = 0.3f;
    static constexpr float MERGE_SCALE = 1.01f;

    BlockCoord MyCoord;
    int SoldierType = -1;
    int WeaponType = -1;
    int Grade = 0;

    // The three values as the merge rules take them.
    BlockTypes Types() const { return BlockTypes{SoldierType, WeaponType, Grade}; }

    // Set by the template.
    eng::Ref<eng::Rigidbody> mBody;
    eng::Ref<eng::GameObject> mGoNormal;
    eng::Ref<eng::GameObject> mGoActive;
    eng::Ref<eng::TextMesh> mTxmGrade;

    // Collected when the block comes to life.
    std::vector<eng::Ref<eng::GameObject>> mGoGrades;
    eng::Ref<eng::GameObject> mTrans;
    eng::Ref<eng::GameObject> mContentTrans;

    eng::Ref<SoldierUnit> mSoldier;
    eng::Ref<eng::GameObject> mWeapon;

    void Awake() override;

    // A weapon block.
    void Init(const BlockCoord& pCoord, int pWeaponType);
    // A soldier block.
    void Init(const BlockCoord& pCoord, int pSoldierType, int pGrade);

    void ShowGrade(int pGrade);
    void ShowSoldier();
    void ShowWeapon();
    void MoveTo(const BlockCoord& pCoord, const glm::vec3& pPos, MergeType pMergeType);
    void Merge();
    void Eliminate();
    void DelayDestroy();
    // Hands the soldier to the friendly group where it stands and drops the weapon model.
    void ReleaseContent();
    void ReleaseBody();
    // The soldier has gone to the battle: the block makes no soldier or weapon model any more.
    bool IsReleased() const { return mReleased; }

private:
    void InitCommon(const BlockCoord& pCoord);
    void GrowIn(bool pWeapon);
    void DropSoldier();
    void DropWeapon();

    bool mReleased = false;
};

}  // namespace game
