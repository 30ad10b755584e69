#pragma once
// Private to engine/physics: when a pose counts as changed, and Bullet's form of one.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/BulletShapes.h"

namespace eng::pose_change {

inline bool Moved(const glm::vec3& pA, const glm::vec3& pB) {
    const glm::vec3 d = glm::abs(pA - pB);
    return d.x > 1e-5f || d.y > 1e-5f || d.z > 1e-5f;
}
inline bool Turned(const glm::quat& pA, const glm::quat& pB) { return std::fabs(glm::dot(pA, pB)) < 1.0f - 1e-6f; }

inline glm::vec3 AbsScale(const Transform& pTransform) { return glm::abs(pTransform.GetLossyScale()); }

inline btTransform Pose(const glm::vec3& pPosition, const glm::quat& pRotation) {
    return btTransform(ToBt(pRotation), ToBt(pPosition));
}

}  // namespace eng::pose_change
