#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// An upright capsule (along Y): radius, total height (caps included, at least twice the radius) and
// centre. The radius and height may change at run time, also every frame of a tween.
class CapsuleCollider : public Collider {
public:
    float GetRadius() const { return mRadius; }
    void SetRadius(float pRadius);
    float GetHeight() const { return mHeight; }
    void SetHeight(float pHeight);

    glm::vec3 ClosestPoint(const glm::vec3& pWorldPoint) const override;

private:
    ColliderShape ShapeAt(const glm::vec3& pScale) const override;
    // Radius and half length of the straight part at the given world scale.
    void Dimensions(const glm::vec3& pScale, float& pRadius, float& pHalfLine) const;

    float mRadius = 0.5f;
    float mHeight = 2.0f;
};

}  // namespace eng
