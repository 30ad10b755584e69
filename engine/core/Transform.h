#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Prefetch.h"

namespace eng {

class GameObject;

// Euler angles in degrees applied as Z, then X, then Y (yaw outermost), as the content was laid out.
glm::quat EulerToQuat(const glm::vec3& pDegrees);
// The inverse of EulerToQuat, each angle in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& pRotation);

// Position, rotation and scale of a GameObject relative to its parent. Y is up; an object's forward
// is its +Z axis. World values are cached and recomputed when the object or an ancestor moves.
class Transform {
public:
    explicit Transform(GameObject& pOwner) : mOwner(&pOwner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *mOwner; }

    // Asks for the lines a step's read or move of the node touches (its pose, world position and
    // rotation, flags), wherever the node starts; for passes over thousands of nodes.
    [[gnu::always_inline]] static void PrefetchPose(const Transform* pNode);

    glm::vec3 GetLocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(const glm::vec3& pValue);
    glm::quat GetLocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(const glm::quat& pValue);
    glm::vec3 GetLocalEulerAngles() const { return QuatToEuler(mLocalRotation); }
    void SetLocalEulerAngles(const glm::vec3& pDegrees) { SetLocalRotation(EulerToQuat(pDegrees)); }
    glm::vec3 GetLocalScale() const { return mLocalScale; }
    void SetLocalScale(const glm::vec3& pValue);

    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& pWorld);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& pWorld);
    glm::vec3 GetEulerAngles() const { return QuatToEuler(GetRotation()); }
    void SetEulerAngles(const glm::vec3& pDegrees) { SetRotation(EulerToQuat(pDegrees)); }
    // World scale as the product of the local scales up the chain (rotation skew ignored).
    glm::vec3 GetLossyScale() const;
    // Rises whenever any transform's local scale or parent is set: a world scale read earlier
    // still holds while it stays the same.
    static std::uint64_t ScaleEpoch();

    glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& GetLocalToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& pLocal) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& pWorld) const;
    glm::vec3 TransformDirection(const glm::vec3& pLocal) const { return GetRotation() * pLocal; }
    // Turns the object so that its forward points at pWorldPoint, keeping world up as up.
    void LookAt(const glm::vec3& pWorldPoint);

    Transform* GetParent() const { return mParent; }
    // Re-parents; with pWorldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* pParent, bool pWorldPositionStays = true);
    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    Transform* GetChild(int pIndex) const;
    const std::vector<Transform*>& Children() const { return mChildren; }
    // Finds a descendant by a path of names separated by "/" ("AvatarTrans/Body"); null when absent.
    Transform* Find(std::string_view pPath) const;
    bool IsChildOf(const Transform& pAncestor) const;
    Transform* Root();
    int GetSiblingIndex() const;
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class Runtime;
    // What of the world values a change leaves to be worked out again; a node's subtree is
    // stale altogether.
    enum Stale : std::uint8_t { STALE_POSITION = 1, STALE_ROTATION = 2, STALE_MATRIX = 4, STALE_ALL = 7 };
    void Invalidate(std::uint8_t pOwn) const;
    void DetachChild(Transform* pChild);
    // The world position and rotation each alone: most readers want only one of them, and the
    // whole world matrix costs several matrix products.
    void UpdateWorldPosition() const;
    void UpdateWorldRotation() const;

    // What a step reads of thousands of nodes comes first, in the node's first two cache lines:
    // the local pose, the world position and rotation, and the flags.
    GameObject* mOwner;
    Transform* mParent = nullptr;
    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};
    mutable glm::vec3 mWorldPosition{0.0f};
    mutable glm::quat mWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::uint8_t mStale = STALE_ALL;
    // False while every child is known to be stale: a node that moves then leaves its children
    // alone. A child sets it on its parent when it works out any of its own world values. Nobody
    // reads a soldier's avatar nodes in a headless step, and each visit to them is a cache miss.
    mutable bool mChildMayBeClean = false;
    mutable bool mInverseValid = false;
    std::vector<Transform*> mChildren;
    mutable glm::mat4 mWorld{1.0f};
    // The world matrix's inverse, for children placed in world terms (SetPosition under a parent).
    mutable glm::mat4 mInverseWorld{1.0f};
};

[[gnu::always_inline]] inline void Transform::PrefetchPose(const Transform* pNode) {
    // The flags end the hot part; two lines hold it unless it starts late in a line.
    constexpr std::size_t HOT_END = offsetof(Transform, mInverseValid) + 1;
    PrefetchLines(pNode, 2);
    PrefetchLines(reinterpret_cast<const char*>(pNode) + HOT_END - 1, 1);
}

}  // namespace eng
