/*
 * Turns Bullet's manifolds and the flat ground's own pairs into contact and trigger pairs of
 * collider ids for the tracker. Each side is reduced to a contact key, read straight off the
 * object or found through ColliderOf, and the key form of AddPair then decides between trigger,
 * contact and nothing. Everything is added between BeginStep and EndStep. The only thing kept from
 * call to call is the builder, whose slots list a body's parts.
 */
#include "engine/physics/PairCollector.h"

#include "engine/physics/BodyBuilder.h"
#include "engine/physics/BulletLayout.h"
#include "engine/physics/BulletUserData.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/ManifoldPrefetch.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

namespace user = bullet_user_data;

// The manifolds lie all over the heap and each leads to two objects: they are asked for ahead.
[[gnu::always_inline]] inline void FetchManifoldAhead(btPersistentManifold* const* pManifolds, int pIndex, int pCount) {
    // The manifold itself is asked for first, so that its body pointers can be read four rounds
    // later without a wait: with 10 manifolds, index 1 fetches manifold 9 and the two bodies of
    // manifold 5.
    if (pIndex + 8 < pCount) PrefetchManifoldTail(pManifolds[pIndex + 8]);
    if (pIndex + 4 < pCount) {
        const btPersistentManifold* m = pManifolds[pIndex + 4];
        bullet_layout::Fetch(m->getBody0(), bullet_layout::PAIR_FIELDS);
        bullet_layout::Fetch(m->getBody1(), bullet_layout::PAIR_FIELDS);
    }
}

}  // namespace

Collider* PairCollector::ColliderOf(const btCollisionObject& pObject, int pIndex) const {
    if (user::Kind(pObject) == user::KIND_COLLIDER) return static_cast<Collider*>(pObject.getUserPointer());
    if (user::Kind(pObject) != user::KIND_BODY) return nullptr;
    const std::vector<Collider*>& parts = mBuilder.At(*static_cast<const Rigidbody*>(pObject.getUserPointer())).Parts;
    if (parts.empty()) return nullptr;
    // An index outside the list, such as the -1 passed when no shape is compound, falls back to
    // the first part: of three parts, 2 gives the last and 3 the first.
    if (parts.size() == 1 || pIndex < 0 || pIndex >= static_cast<int>(parts.size())) return parts.front();
    return parts[static_cast<size_t>(pIndex)];
}

void PairCollector::AddPair(ContactTracker& pPairs, const btCollisionObject& pA, const btCollisionObject& pB,
                            const Collider* pCa, const Collider* pCb) const {
    // A null from ColliderOf ends here, so an object without a collider reports nothing.
    if (pCa && pCb) AddPair(pPairs, pA, pB, user::ContactKey(*pCa), user::ContactKey(*pCb));
}

void PairCollector::AddPair(ContactTracker& pPairs, const btCollisionObject& pA, const btCollisionObject& pB, int pKeyA,
                            int pKeyB) {
    if (pKeyA == pKeyB) return;
    const bool ta = user::IsTriggerKey(pKeyA);
    const bool tb = user::IsTriggerKey(pKeyB);
    // A pair with a trigger returns inside this block, so it is never added as a contact nor put
    // to the static test below.
    if (ta || tb) {
        if (ta && tb) return;
        if (!user::MovesWithBody(pA) && !user::MovesWithBody(pB)) return;
        pPairs.AddTrigger(user::IdOfKey(pKeyA), user::IdOfKey(pKeyB));
        return;
    }
    // Kinematic and static things touching each other report nothing.
    if (pA.isStaticOrKinematicObject() && pB.isStaticOrKinematicObject()) return;
    pPairs.AddContact(user::IdOfKey(pKeyA), user::IdOfKey(pKeyB));
}

void PairCollector::Collect(btDispatcher& pDispatcher, const std::vector<FlatGround::Pair>& pOnGround,
                            ContactTracker& pPairs) const {
    pPairs.BeginStep();
    const int count = pDispatcher.getNumManifolds();
    btPersistentManifold* const* manifolds = pDispatcher.getInternalManifoldPointer();
    for (int i = 0; i < count; ++i) {
        FetchManifoldAhead(manifolds, i, count);
        const btPersistentManifold* m = pDispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while the bounds overlap, even with no point touching.
        if (points == 0) continue;
        const btCollisionObject& a = *m->getBody0();
        const btCollisionObject& b = *m->getBody1();
        // Both carry their one collider's key: nothing else needs reading.
        if (user::ContactKeyOf(a) >= 0 && user::ContactKeyOf(b) >= 0) {
            AddPair(pPairs, a, b, user::ContactKeyOf(a), user::ContactKeyOf(b));
            continue;
        }
        const bool compound = a.getCollisionShape()->isCompound() || b.getCollisionShape()->isCompound();
        if (!compound) {
            AddPair(pPairs, a, b, ColliderOf(a, -1), ColliderOf(b, -1));
            continue;
        }
        // Points of one manifold may lie on different children, so each is resolved by itself and
        // pairs can repeat: points on children 0, 0, 1, 1 against a single collider make four
        // calls for two pairs.
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            AddPair(pPairs, a, b, ColliderOf(a, pt.m_index0), ColliderOf(b, pt.m_index1));
        }
    }
    // Held up without a manifold: the same pairs a manifold would have given.
    for (const FlatGround::Pair& p : pOnGround) {
        const btCollisionObject& a = *p.first;
        const btCollisionObject& b = *p.second;
        if (user::ContactKeyOf(a) >= 0 && user::ContactKeyOf(b) >= 0)
            AddPair(pPairs, a, b, user::ContactKeyOf(a), user::ContactKeyOf(b));
        else
            AddPair(pPairs, a, b, ColliderOf(a, -1), ColliderOf(b, -1));
    }
    pPairs.EndStep();
}

}  // namespace eng
