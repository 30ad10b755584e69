#pragma once
// Bullet shapes that can change size in place, so the contacts of a growing or shrinking collider
// carry on instead of being dropped and found again.
#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class ResizableCapsule : public btCapsuleShape {
public:
    ResizableCapsule(float pRadius, float pHalfLine) : btCapsuleShape(pRadius, 2.0f * pHalfLine) {}
    void Resize(float pRadius, float pHalfLine) {
        m_implicitShapeDimensions.setValue(pRadius, pHalfLine, pRadius);
        m_collisionMargin = pRadius;  // a capsule's whole radius is its margin
    }
};

class ResizableBox : public btBoxShape {
public:
    explicit ResizableBox(const btVector3& pHalf) : btBoxShape(pHalf) {}
    void Resize(const btVector3& pHalf) {
        const float margin = std::min(CONVEX_DISTANCE_MARGIN, 0.1f * std::max(0.0f, pHalf[pHalf.minAxis()]));
        m_collisionMargin = margin;
        m_implicitShapeDimensions = pHalf - btVector3(margin, margin, margin);
    }
};

inline btVector3 ToBt(const glm::vec3& pV) { return btVector3(pV.x, pV.y, pV.z); }
inline glm::vec3 ToGlm(const btVector3& pV) { return glm::vec3(pV.x(), pV.y(), pV.z()); }
inline btQuaternion ToBt(const glm::quat& pQ) { return btQuaternion(pQ.x, pQ.y, pQ.z, pQ.w); }
inline glm::quat ToGlm(const btQuaternion& pQ) { return glm::quat(pQ.w(), pQ.x(), pQ.y(), pQ.z()); }

}  // namespace eng
