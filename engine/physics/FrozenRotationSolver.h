#pragma once
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <cstdint>
#include <vector>

namespace eng {

// Bullet's sequential-impulse solver, with a cheaper way through the groups a crowd makes: when no
// body of a group can turn (angular factor zero, or no inverse inertia as for kinematic bodies) and
// the group has no joints, every angular term of every contact row is zero, so the rows and bodies
// shrink to their linear parts and are solved from small packed arrays. The arithmetic, its order,
// the row order, warm starting, split impulse, friction directions and the early stop are Bullet's
// own for its default solver mode, so such a group comes out as Bullet would solve it. Anything
// else (a turning body, joints, rolling or anisotropic friction, linear factors, other solver
// modes) is handed to Bullet unchanged.
//
// The rows can also be solved four at a time (SetRowOrder(Grouped)). They are coloured so that no
// two rows of a colour share a moving body and taken colour by colour, four at once: a group's
// contacts, then its frictions, on one load of its bodies. Each row is solved as Bullet solves it,
// and the four of a group come out of one vector pass exactly as they would one after the other
// (GroupedOneByOne solves them so, to check that). Only the order Gauss-Seidel takes the rows in
// changes, but with it the rounding of every result: no longer Bullet's to the bit.
class FrozenRotationSolver : public btSequentialImpulseConstraintSolver {
public:
    enum class RowOrder {
        Bullet,           // Bullet's order, to the bit
        Grouped,          // four rows with no moving body in common at once
        GroupedOneByOne,  // the grouped order, one row after the other (what Grouped must equal)
    };
    void SetRowOrder(RowOrder pOrder) { mOrder = pOrder; }
    RowOrder GetRowOrder() const { return mOrder; }

    btScalar solveGroup(btCollisionObject** pBodies, int pNumBodies, btPersistentManifold** pManifolds,
                        int pNumManifolds, btTypedConstraint** pConstraints, int pNumConstraints,
                        const btContactSolverInfo& pInfo, btIDebugDraw* pDebugDraw, btDispatcher* pDispatcher) override;

    // Groups solved each way since the solver was made.
    long FastGroups() const { return mFastGroups; }
    long GeneralGroups() const { return mGeneralGroups; }

private:
    // What the iterations work on: a body's velocity change (or push) and inverse mass; a row's two
    // bodies, its normal (the second body sees it reversed), and Bullet's row terms. Limit is the
    // friction coefficient on friction rows.
    struct alignas(16) Body {
        float Dv[3];
        float InvMass;
    };
    struct Row {
        int A, B;
        float N[3];
        float Jac, Rhs, Cfm, Impulse, Limit;
    };
    // What the set-up and the write-back need of a body; slot 0 stands for every static body.
    struct Slot {
        btVector3 V{0, 0, 0};  // velocity with the step's external force
        btVector3 W{0, 0, 0};  // angular velocity
        btVector3 Wt{0, 0, 0};  // with the step's external torque
        btVector3 V0{0, 0, 0};
        btVector3 ExtF{0, 0, 0};
        btRigidBody* Rigid = nullptr;
        float InvMass = 0.0f;
        bool Spin = false;  // turning without the solver turning it: its angular velocity enters the rows
    };

    // Rows four at a time, by field; a group's rows touch no moving body twice, nor do the groups
    // of one colour. Padding rows, between the static slot and itself, change nothing. Source is a
    // contact's place in Bullet's order (-1 for padding). A friction group goes with the contact
    // group of its index and shares its bodies.
    struct alignas(16) ContactGroup {
        int A[4], B[4], Source[4];
        float Nx[4], Ny[4], Nz[4], Jac[4], Rhs[4], Cfm[4], Impulse[4];
        void Set(size_t pLane, const Row& pRow, int pSource);
    };
    struct alignas(16) FrictionGroup {
        float Nx[4], Ny[4], Nz[4], Jac[4], Rhs[4], Impulse[4], Limit[4];
    };
    // The colours rows are sorted into, one bit each in a body's set of colours taken; COLOURS
    // itself stands for none.
    static constexpr int COLOURS = 64;
    int Colour(int pA, int pB);
    void GroupRows();
    void IterateGrouped(const btContactSolverInfo& pInfo);
    static bool SolveContactGroups(ContactGroup* pGroups, size_t pCount, Body* pBodies, bool pOneByOne);
    static bool SolveGroups(ContactGroup* pContacts, FrictionGroup* pFrictions, size_t pCount, Body* pBodies,
                            bool pOneByOne);

    static bool SolveContacts(Row* pRows, size_t pCount, Body* pBodies);
    static bool SolveFrictions(Row* pRows, const Row* pContacts, size_t pCount, Body* pBodies);
    bool Setup(btCollisionObject** pBodies, int pNumBodies, btPersistentManifold** pManifolds, int pNumManifolds,
               const btContactSolverInfo& pInfo);
    int AddBody(btCollisionObject& pObject, bool pInGroup, const btContactSolverInfo& pInfo);
    int SlotOf(btCollisionObject& pObject, const btContactSolverInfo& pInfo);
    bool AddManifold(btPersistentManifold& pManifold, const btContactSolverInfo& pInfo);
    void AddContact(btManifoldPoint& pPoint, int pA, int pB, const btCollisionObject& pObjA,
                    const btCollisionObject& pObjB, const btContactSolverInfo& pInfo);
    void Iterate(const btContactSolverInfo& pInfo);
    void WriteBack(const btContactSolverInfo& pInfo);
    void Insert(const btCollisionObject* pObject, int pSlot);

    std::vector<Slot> mSlots;
    std::vector<Body> mVelocity, mPush;
    std::vector<Row> mContacts, mFrictions, mPushRows;
    std::vector<btManifoldPoint*> mPoints;
    size_t mRows = 0, mPushCount = 0;  // rows in use; the vectors only grow
    RowOrder mOrder = RowOrder::Bullet;
    std::vector<ContactGroup> mContactGroups, mPushGroups;
    std::vector<FrictionGroup> mFrictionGroups;
    size_t mGroups = 0, mPushGroupCount = 0;
    std::vector<std::uint64_t> mBodyColours;  // per slot, the colours its rows have taken
    std::vector<std::uint8_t> mRowColour, mPushColour;
    struct Entry {
        const btCollisionObject* Object;
        int Slot;
    };
    std::vector<Entry> mTable, mSpare;  // open addressing, by address
    size_t mEntries = 0;
    long mFastGroups = 0;
    long mGeneralGroups = 0;
};

}  // namespace eng
