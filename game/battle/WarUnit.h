#pragma once
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/foundation/UnitAttributes.h"

namespace eng {
class Transform;
}

namespace game {

class GroupManager;

// Anything in a battle that has hit points and can be killed: soldiers and the two bases.
class WarUnit : public eng::Component {
public:
    // First, beside the object header: a search over thousands of units reads only these, and
    // they then share the unit's first two cache lines wherever its allocation starts.
    eng::Transform* mTrans = nullptr;  // this object's own node
    std::int32_t mCurHp = 0;

    std::function<void()> DelDie;
    eng::Ref<GroupManager> AgainstGroup;
    std::int32_t UnitType = 0;
    std::int32_t Grade = 0;
    float MoveSpeed = 30.0f;
    std::int32_t TotalHp = 5;
    AttackType AtkType = AttackType::Near;
    std::int32_t AtkPoint = 1;
    std::int32_t AtkArea = 0;
    float AtkInterval = 1.0f;
    float AtkDistance = 0.0f;

    int GroupLayer() const;
    void SetGroupLayer(int pLayer);
    bool IsDead() const { return mCurHp <= 0; }
    std::int32_t CurHp() const { return mCurHp; }

    void Hurt(std::int32_t pDamage);
    void Die();

    virtual void AwakeInit() {}
    virtual void InitHp(std::int32_t pHp);
    virtual void InitAttr(const UnitAttributes& pAttrs);
    virtual glm::vec3 RelativePos(const glm::vec3& pRefPos = glm::vec3(0.0f));
    virtual void HandleHurt(std::int32_t /*pDamage*/) {}
    virtual void HandleDie() {}

    void Awake() override;
    // Runs the creation set-up now if the engine has not brought the unit to life yet (a unit
    // made while a scene is still being built); idempotent.
    void EnsureInit();
};

}  // namespace game
