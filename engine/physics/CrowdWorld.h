#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/physics/FlatGround.h"
#include "engine/physics/IslandGroups.h"

namespace eng {

// Bullet's world with fewer passes over its bodies. A step walks every body several times: to
// predict its motion, again to look for swept (continuous) contacts, again to move it, and again
// to update its sleeping state. Without swept bodies or actions the second pass finds nothing and
// the last two can be one; each body then comes out exactly as from Bullet's own passes. Every
// pass asks for the bodies a few ahead of the one it works on: thousands of them do not stay in
// the cache from one pass to the next.
//
// With the flat ground on (it is off unless switched), bodies that cannot turn are held up by a
// large flat ground in the first pass, before the solver, instead of by contacts (FlatGround); the
// world's pair filter must then leave those pairs out.
ATTRIBUTE_ALIGNED16(class) CrowdWorld : public btDiscreteDynamicsWorld {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override;
    void addCollisionObject(btCollisionObject* pObject, int pGroup = btBroadphaseProxy::StaticFilter,
                            int pMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
    void removeCollisionObject(btCollisionObject* pObject) override;
    void removeRigidBody(btRigidBody* pBody) override;

    // Bodies that cannot turn and do not spin move by their velocity alone, their turn kept as it
    // is, instead of through Bullet's turn integration (which rounds the turn afresh each step).
    // Off unless switched.
    void SetStraightMoves(bool pOn) { mStraightMoves = pOn; }
    bool StraightMoves() const { return mStraightMoves; }

    FlatGround& Ground() { return mGround; }
    const FlatGround& Ground() const { return mGround; }
    IslandGroups& Islands() { return mIslandGroups; }

protected:
    void predictUnconstraintMotion(btScalar pTimeStep) override;
    void createPredictiveContacts(btScalar pTimeStep) override;
    void integrateTransforms(btScalar pTimeStep) override;
    void updateActivationState(btScalar pTimeStep) override;
    void solveConstraints(btContactSolverInfo& pInfo) override;

private:
    static void Damp(btRigidBody& pBody, btScalar pTimeStep);
    static void UpdateSleep(btRigidBody& pBody, btScalar pTimeStep);
    bool MovesStraight(const btRigidBody& pBody) const;
    // Bullet's updateSingleAabb for a body whose shape's box is the same each way about its middle.
    void UpdateBodyAabb(btCollisionObject& pObject);
    // Bullet's predicted pose of the body pTimeStep on.
    void Predict(btRigidBody& pBody, btScalar pTimeStep, btTransform& pOut) const;

    bool mSwept = false;          // some body of this step may be swept
    bool mSleepUpdated = false;   // the move pass of this step updated the sleeping states
    bool mStraightMoves = false;
    IslandGroups mIslandGroups;
    FlatGround mGround;
};

}  // namespace eng
