/*
 * Keeps each node's local pose and works out its world pose only when somebody reads it. Setters
 * store the local value and call Invalidate, which marks what became stale on the node and
 * everything on its descendants. Getters climb through the parents to recompute what they need,
 * clear the matching flags and mark the parent as having a possibly clean child. World setters
 * convert into the parent's space and go through the local setters, so staleness is handled in one
 * place. The Euler conversions use Trig, so their angles come out alike on every platform.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Contract.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trig.h"

namespace eng {
namespace {

// fmod keeps the sign of its input, so -450 gives -90 and then 270. The last step turns values
// within 1e-4 of 360 into 0: a tiny negative angle plus 360 can round to exactly 360, which is
// outside the range.
float Wrap360(float pDegrees) {
    float d = std::fmod(pDegrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& pDegrees) {
    const glm::vec3 r = glm::radians(pDegrees);
    const glm::quat qx = Trig::AngleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = Trig::AngleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = Trig::AngleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor turns first. QuatToEuler reads its angles from the matrix of this same
    // product, so the two orders must change together.
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& pRotation) {
    // m = Ry * Rx * Rz; glm matrices are column-major, so m[c][r].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(pRotation));
    // This element is -sin(x). The other elements read in the first branch are the sine and cosine
    // of y or z, each times cos(x), which cancels inside Atan2.
    const float m12 = m[2][1];
    float x, y, z;
    if (std::fabs(m12) < 0.99999f) {
        x = Trig::Asin(-m12);
        y = Trig::Atan2(m[2][0], m[2][2]);
        z = Trig::Atan2(m[0][1], m[1][1]);
    } else {
        // Within about a quarter degree of straight up or down, cos(x) is near zero and y and z
        // turn about the same axis. Only their combination can be recovered, so z is set to 0 and
        // y takes all of it: (90, 30, 10) comes back as (90, 20, 0).
        x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = Trig::Atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::SetLocalPosition(const glm::vec3& pValue) {
    mLocalPosition = pValue;
    // The world rotation does not depend on the position, so its cached value is kept.
    Invalidate(STALE_POSITION | STALE_MATRIX);
}

namespace {

// The local matrix's last column is the local position (a zero of either sign as +0) whatever the
// rotation and scale, as long as the position and the rotation's matrix are finite: the world
// position then follows from the parent's matrix alone, to the bit as the whole product gives it.
bool PositionStandsAlone(const glm::vec3& pPosition, const glm::quat& pRotation) {
    // An infinite or NaN component in the quaternion makes the dot product infinite or NaN, and
    // the comparison is then false.
    return std::isfinite(pPosition.x) && std::isfinite(pPosition.y) && std::isfinite(pPosition.z) &&
           glm::dot(pRotation, pRotation) < 1e30f;
}

}  // namespace

void Transform::SetLocalRotation(const glm::quat& pValue) {
    mLocalRotation = glm::normalize(pValue);
    // The world position does not follow the rotation unless the rotation's matrix is not finite.
    const bool alone = PositionStandsAlone(mLocalPosition, mLocalRotation);
    Invalidate(alone ? STALE_ROTATION | STALE_MATRIX : STALE_ALL);
}

namespace {
// One counter for all transforms, so a scale change in an unrelated hierarchy also outdates a
// remembered world scale.
std::uint64_t sScaleEpoch = 0;
}

std::uint64_t Transform::ScaleEpoch() { return sScaleEpoch; }

// The node's own world position and rotation do not depend on its own scale, so only the matrix
// goes stale here. Children are placed through that matrix and become stale entirely. The counter
// rises even when the same scale is set again.
void Transform::SetLocalScale(const glm::vec3& pValue) {
    mLocalScale = pValue;
    ++sScaleEpoch;
    Invalidate(STALE_MATRIX);
}

// The early return relies on one rule: a node that has any fresh world value has set
// mChildMayBeClean on its parent. Code that clears a stale flag without setting it would leave
// that node with an old pose after the parent moves.
void Transform::Invalidate(std::uint8_t pOwn) const {
    mStale |= pOwn;
    if (!mChildMayBeClean) return;  // every child is stale already
    mChildMayBeClean = false;
    for (Transform* c : mChildren) c->Invalidate(STALE_ALL);
}

// Refreshes the ancestors first, then all the cached world values of this node, so every flag can
// be cleared at once. The reference is to the cached member, and its contents change at a later
// recompute.
const glm::mat4& Transform::GetLocalToWorldMatrix() const {
    if (mStale & STALE_MATRIX) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
                          glm::scale(glm::mat4(1.0f), mLocalScale);
        if (mParent) {
            mWorld = mParent->GetLocalToWorldMatrix() * local;
            mWorldRotation = mParent->GetRotation() * mLocalRotation;
            mParent->mChildMayBeClean = true;
        } else {
            mWorld = local;
            mWorldRotation = mLocalRotation;
        }
        mWorldPosition = glm::vec3(mWorld[3]);
        mStale = 0;
        // The stored inverse belongs to the previous matrix; InverseTransformPoint rebuilds it
        // when next asked.
        mInverseValid = false;
    }
    return mWorld;
}

// Works out the position without building this node's matrix: local (1, 0, 0) under an unrotated
// parent at (5, 0, 0) with scale 2 gives 2 * 1 + 5 = 7 on x. Only the position flag is cleared, as
// the matrix may still be stale.
void Transform::UpdateWorldPosition() const {
    if (!PositionStandsAlone(mLocalPosition, mLocalRotation)) {
        GetLocalToWorldMatrix();
        return;
    }
    // Adding +0 turns a -0 into +0, as the translation matrix's own sums do.
    const glm::vec3 local = mLocalPosition + glm::vec3(0.0f);
    if (mParent) {
        // The parent's matrix times the local matrix's last column, summed in the product's order.
        const glm::mat4& parent = mParent->GetLocalToWorldMatrix();
        mParent->mChildMayBeClean = true;
        mWorldPosition = glm::vec3(parent[0] * local.x + parent[1] * local.y + parent[2] * local.z + parent[3] * 1.0f);
    } else {
        mWorldPosition = local;
    }
    mStale &= static_cast<std::uint8_t>(~STALE_POSITION);
}

void Transform::UpdateWorldRotation() const {
    if (mParent) {
        mWorldRotation = mParent->GetRotation() * mLocalRotation;
        mParent->mChildMayBeClean = true;
    } else {
        mWorldRotation = mLocalRotation;
    }
    mStale &= static_cast<std::uint8_t>(~STALE_ROTATION);
}

glm::vec3 Transform::GetPosition() const {
    if (mStale & STALE_POSITION) UpdateWorldPosition();
    return mWorldPosition;
}

void Transform::SetPosition(const glm::vec3& pWorld) {
    SetLocalPosition(mParent ? mParent->InverseTransformPoint(pWorld) : pWorld);
}

glm::quat Transform::GetRotation() const {
    if (mStale & STALE_ROTATION) UpdateWorldRotation();
    return mWorldRotation;
}

void Transform::SetRotation(const glm::quat& pWorld) {
    // World rotation is parent * local, so the parent's inverse goes on the left: under a parent
    // with yaw 90, a world yaw of 120 becomes a local yaw of 30.
    SetLocalRotation(mParent ? glm::inverse(mParent->GetRotation()) * pWorld : pWorld);
}

// Walks the whole parent chain on each call; callers that read it often can keep the result while
// ScaleEpoch stays the same.
glm::vec3 Transform::GetLossyScale() const {
    return mParent ? mParent->GetLossyScale() * mLocalScale : mLocalScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& pLocal) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(pLocal, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& pWorld) const {
    // Must come before the test of mInverseValid, because refreshing a stale matrix is what drops
    // the old inverse.
    const glm::mat4& world = GetLocalToWorldMatrix();
    if (!mInverseValid) {
        mInverseWorld = glm::inverse(world);
        mInverseValid = true;
    }
    return glm::vec3(mInverseWorld * glm::vec4(pWorld, 1.0f));
}

void Transform::LookAt(const glm::vec3& pWorldPoint) {
    glm::vec3 dir = pWorldPoint - GetPosition();
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up(0, 1, 0);
    // Looking almost straight up or down makes the cross product with world up nearly zero, so Z
    // stands in as the up direction.
    if (std::fabs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
    const glm::vec3 right = glm::normalize(glm::cross(up, dir));
    const glm::vec3 realUp = glm::cross(dir, right);
    SetRotation(glm::quat_cast(glm::mat3(right, realUp, dir)));
}

// World values are read while the old parent is still linked, and the new link is in place before
// they are turned back into local ones. Without pWorldPositionStays the local values stay and the
// object moves with its new frame.
void Transform::SetParent(Transform* pParent, bool pWorldPositionStays) {
    if (pParent == mParent) return;
    // IsChildOf counts the node itself, so this also refuses self-parenting. A cycle would make
    // the walks up the parents endless.
    if (!ENG_EXPECT(!pParent || !pParent->IsChildOf(*this),
                    "Transform::SetParent: " + mOwner->GetName() + " would be its own ancestor"))
        return;
    // A destroyed parent is freed at the end of the frame; a live child under it would dangle.
    if (pParent && pParent->mOwner->IsDestroyed()) return;
    const glm::vec3 worldPos = GetPosition();
    const glm::quat worldRot = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();
    if (mParent) mParent->DetachChild(this);
    mParent = pParent;
    // The world scale can change with the parent even when the local scale does not.
    ++sScaleEpoch;
    if (mParent) mParent->mChildren.push_back(this);
    // The node's own flags are set whatever they were; its children follow unless all of them are
    // stale already.
    Invalidate(STALE_ALL);
    if (pWorldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = mParent ? mParent->GetLossyScale() : glm::vec3(1.0f);
        // A world scale of 3 under a parent scale of 2 becomes 1.5. On an axis where the parent's
        // scale is zero no local value can restore the world scale, so 0 is used instead of
        // dividing by zero.
        SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f));
    }
    mOwner->OnParentChanged();
}

// Keeps the order of the remaining children and leaves the child's mParent alone; the caller must
// relink it.
void Transform::DetachChild(Transform* pChild) {
    auto it = std::find(mChildren.begin(), mChildren.end(), pChild);
    if (it != mChildren.end()) mChildren.erase(it);
}

Transform* Transform::GetChild(int pIndex) const {
    if (pIndex < 0 || pIndex >= GetChildCount()) return nullptr;
    return mChildren[static_cast<size_t>(pIndex)];
}

// Takes one name per pass and goes down into the first live child that has it, in sibling order.
// It does not go back to try a second child of the same name. An empty path gives this node.
Transform* Transform::Find(std::string_view pPath) const {
    const Transform* node = this;
    while (!pPath.empty()) {
        const size_t slash = pPath.find('/');
        const std::string_view name = pPath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : node->mChildren) {
            if (!c->mOwner->IsDestroyed() && c->mOwner->GetName() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
        pPath = slash == std::string_view::npos ? std::string_view() : pPath.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

bool Transform::IsChildOf(const Transform& pAncestor) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == &pAncestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->mParent) t = t->mParent;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!mParent) return 0;
    const auto& sib = mParent->mChildren;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetAsLastSibling() {
    if (!mParent) return;
    mParent->DetachChild(this);
    mParent->mChildren.push_back(this);
}

}  // namespace eng
