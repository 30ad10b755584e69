/*
 * Decides which pairs of Bullet objects go past the broadphase, testing the group and mask stored
 * on the proxies rather than mMasks, so a changed layer matrix counts only once the proxies carry
 * new masks.
 */
#include "engine/physics/PairFilter.h"

#include "engine/physics/BulletUserData.h"
#include "engine/physics/FlatGround.h"

namespace eng {
namespace {

bool IsTriggerObject(const btCollisionObject* pObject) {
    return (pObject->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

}  // namespace

PairFilter::PairFilter() {
    for (auto& m : mMasks) m = 0xffffffffu;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* pA, btBroadphaseProxy* pB) const {
    if ((pA->m_collisionFilterGroup & pB->m_collisionFilterMask) == 0) return false;
    if ((pB->m_collisionFilterGroup & pA->m_collisionFilterMask) == 0) return false;
    const auto* a = static_cast<const btCollisionObject*>(pA->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pB->m_clientObject);
    // With a dynamic side, only the ground can still refuse the pair.
    if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return !(mGround && mGround->Takes(*a, *b));
    const bool ta = IsTriggerObject(a);
    const bool tb = IsTriggerObject(b);
    return ta != tb && (bullet_user_data::MovesWithBody(*a) || bullet_user_data::MovesWithBody(*b));
}

// Both layers must be in 0..31, as they index and shift unmasked. For 2 and 5, bit 5 of row 2 and
// bit 2 of row 5 change together.
void PairFilter::SetLayerCollision(int pLayerA, int pLayerB, bool pCollide) {
    auto set = [&](int pA, int pB) {
        const std::uint32_t bit = 1u << static_cast<unsigned>(pB);
        mMasks[pA] = pCollide ? (mMasks[pA] | bit) : (mMasks[pA] & ~bit);
    };
    set(pLayerA, pLayerB);
    set(pLayerB, pLayerA);
}

}  // namespace eng
