#pragma once
// Private to engine/physics: bodies that cannot turn, standing on a large flat ground, held up
// without a contact.
#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

namespace eng {

// Half the contacts of a crowd are its bodies on the ground: one broadphase pair, one manifold and
// two solver rows each. A body that cannot turn rests on a flat face along one line, straight up,
// so its row and its friction row need no solver: each is one clamp, worked out here before the
// solver runs, from the same distance, thresholds and clamps as Bullet's rows. The pairs never
// reach Bullet (the pair filter asks Takes).
//
// What differs from Bullet's rows solved with the rest: the ground acts first, and the solver
// then sees a body whose fall it has already stopped and whose sliding it has already slowed.
// Only the flat top face holds a body up: a body whose lowest point leaves it (past the ground's
// edge) falls.
class FlatGround {
public:
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;

    // A box lying flat, large enough that a body meets its top face and nothing else; static and
    // solid.
    static bool IsGround(const btCollisionObject& pObject);
    // A solid dynamic body of one convex shape that no impulse turns.
    static bool CannotTurn(const btCollisionObject& pObject);

    // Off, the pass does nothing and takes no pair; the world's pairs are filtered anew by whoever
    // switches it.
    void SetEnabled(bool pOn) { mEnabled = pOn; }
    bool Enabled() const { return mEnabled; }
    // Whether the pair is this pass's to handle (and so no pair of Bullet's).
    bool Takes(const btCollisionObject& pA, const btCollisionObject& pB) const;

    // The world's objects as they come and go.
    void Added(const btCollisionObject& pObject);
    void Removed(const btCollisionObject& pObject);
    bool Any() const { return mEnabled && !mGrounds.empty(); }

    // Starts a step: no body touches yet, and each ground's shape is read once for all bodies.
    void BeginStep();
    // The ground's push and friction on a body that CannotTurn, before the solver: its velocity
    // (and, when deep in, its place) change as the two rows would change them.
    // pRelativeReach: the dispatcher sizes contact thresholds by the shapes (its default).
    void Hold(btRigidBody& pBody, const btContactSolverInfo& pInfo, btScalar pTimeStep, bool pRelativeReach);
    // After the solver: a body the solver's other rows pushed into the ground comes no deeper than
    // the ground's row allows, as when that row is solved with them.
    void KeepUp();
    // Body and ground pairs as close as Bullet keeps a contact, found in this step.
    const std::vector<Pair>& Touching() const { return mTouching; }

private:
    // What a step reads of a ground, the same for every body.
    struct Face {
        const btCollisionObject* Ground;
        btVector3 Up;
        btVector3 Half;          // the box's half extents with its margin
        btScalar Margin;
        btScalar Reach;          // the ground's contact breaking threshold, found when first needed
    };

    void HoldOn(btRigidBody& pBody, Face& pFace, const btContactSolverInfo& pInfo, btScalar pTimeStep,
                bool pRelativeReach, btScalar& pReach);

    bool mEnabled = false;
    std::vector<const btCollisionObject*> mGrounds;
    std::vector<Face> mFaces;  // the grounds that are still grounds, read by BeginStep for its step
    std::vector<Pair> mTouching;
    std::vector<btScalar> mLeast;  // of each touching pair: the least speed up its row allows
};

}  // namespace eng
