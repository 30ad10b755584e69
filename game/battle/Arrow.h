#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {
class Transform;
}

namespace game {

// A shooter's arrow: flies a fixed arc to where its target stood at release and hurts the first
// enemy unit its trigger touches.
class Arrow : public eng::Component {
public:
    static constexpr float MAX_TIME = 0.8f;

    std::int32_t mMasterLayer = 0;
    std::int32_t mAtkVal = 0;
    eng::Transform* mTrans = nullptr;  // this object's own node
    float mTimer = 0.0f;
    glm::vec3 mInitPos{0.0f};
    glm::vec3 mTargetPos{0.0f};
    glm::vec3 mHand1{0.0f};
    glm::vec3 mHand2{0.0f};

    void Init(std::int32_t pLayer, std::int32_t pAtkVal, const glm::vec3& pInitPos, const glm::vec3& pTargetPos);
    glm::vec3 CurvePos() const;

    void Update() override;
    void OnTriggerEnter(eng::Collider& pOther) override;

private:
    bool mSpent = false;
};

}  // namespace game
