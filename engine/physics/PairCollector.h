#pragma once
// Private to engine/physics: the step's touching pairs out of Bullet's manifolds and the flat
// ground's list, handed to the contact tracker by collider id.
#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/FlatGround.h"

namespace eng {

class BodyBuilder;
class Collider;
class ContactTracker;

class PairCollector {
public:
    explicit PairCollector(const BodyBuilder& pBuilder) : mBuilder(pBuilder) {}

    void Collect(btDispatcher& pDispatcher, const std::vector<FlatGround::Pair>& pOnGround,
                 ContactTracker& pPairs) const;

private:
    // The collider of a Bullet object; for a body of several parts, the one of child pIndex.
    Collider* ColliderOf(const btCollisionObject& pObject, int pIndex) const;
    void AddPair(ContactTracker& pPairs, const btCollisionObject& pA, const btCollisionObject& pB, const Collider* pCa,
                 const Collider* pCb) const;
    static void AddPair(ContactTracker& pPairs, const btCollisionObject& pA, const btCollisionObject& pB, int pKeyA,
                        int pKeyB);

    const BodyBuilder& mBuilder;
};

}  // namespace eng
