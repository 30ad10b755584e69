#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A sphere around its centre; under uneven scale the largest axis counts.
class SphereCollider : public Collider {
public:
    float GetRadius() const { return mRadius; }
    void SetRadius(float pRadius);

    glm::vec3 ClosestPoint(const glm::vec3& pWorldPoint) const override;

private:
    ColliderShape ShapeAt(const glm::vec3& pScale) const override;
    float WorldRadius(const glm::vec3& pScale) const;

    float mRadius = 0.5f;
};

}  // namespace eng
