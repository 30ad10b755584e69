#pragma once
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <deque>
#include <vector>

namespace eng {

// Pairs of overlapping boxes for a crowd of like-sized bodies spread over a ground: a grid of
// square cells over the ground plane (x, z), each object listed in the cells its box covers. A
// tree broadphase takes a body out and puts it back whenever it leaves its padded box, which in a
// pressing crowd is most bodies every few steps; here that is a few list edits. Objects much larger
// than a cell (the ground, a base) stay out of the cells and are checked against what moves.
//
// Each object keeps a padded box around its own; the grid and the pairs change only when the own
// box leaves the padded one. A pair is listed once the padded boxes overlap and kept until they are
// apart by more than the padding, so every pair of overlapping boxes is listed.
class GridBroadphase : public btBroadphaseInterface {
public:
    explicit GridBroadphase(btScalar pCellSize = btScalar(1), btScalar pPadding = btScalar(0.05));
    ~GridBroadphase() override;
    GridBroadphase(const GridBroadphase&) = delete;
    GridBroadphase& operator=(const GridBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& pMin, const btVector3& pMax, int pShapeType, void* pUser,
                                   int pGroup, int pMask, btDispatcher* pDispatcher) override;
    void destroyProxy(btBroadphaseProxy* pProxy, btDispatcher* pDispatcher) override;
    void setAabb(btBroadphaseProxy* pProxy, const btVector3& pMin, const btVector3& pMax,
                 btDispatcher* pDispatcher) override;
    void getAabb(btBroadphaseProxy* pProxy, btVector3& pMin, btVector3& pMax) const override;
    void rayTest(const btVector3& pFrom, const btVector3& pTo, btBroadphaseRayCallback& pCallback,
                 const btVector3& pMin = btVector3(0, 0, 0), const btVector3& pMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& pMin, const btVector3& pMax, btBroadphaseAabbCallback& pCallback) override;
    void calculateOverlappingPairs(btDispatcher* pDispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return mPairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return mPairs; }
    void getBroadphaseAabb(btVector3& pMin, btVector3& pMax) const override;
    void printStats() override {}

    // The pair cache's side: a pair of two proxies was listed, or dropped.
    static void Listed(btBroadphaseProxy* pA, btBroadphaseProxy* pB);
    static void Dropped(btBroadphaseProxy* pA, btBroadphaseProxy* pB);
    // Every pair pCache lists for pProxy, in no order.
    static void PairsOf(btBroadphaseProxy* pProxy, btHashedOverlappingPairCache& pCache,
                        std::vector<btBroadphasePair*>& pOut);

private:
    struct Proxy : public btBroadphaseProxy {
        int X0 = 0, Z0 = 0, X1 = -1, Z1 = -1;  // the cells covered, both ends included
        bool Big = false;
        bool InUse = false;
        unsigned Slot = 0;  // its place in mHot and mBySlot, for the life of the grid
        // The other side of each pair listed with it: an object's pairs are found without a
        // search, wherever it or they went since.
        std::vector<Proxy*> Partners;
    };
    // What a search reads of every neighbour it meets, kept apart and packed: a crowd's searches
    // then walk a few kilobytes instead of a line or two of each proxy.
    struct Hot {
        btVector3 PadMin, PadMax;
        unsigned MovedStep = 0;  // the step its padded box last changed in
        unsigned DoneStep = 0;   // its new pairs were looked for in this step
        unsigned SeenQuery = 0;  // met already by the present search (it may share several cells)
    };
    struct PairCleaner;

    static Proxy& Of(btBroadphaseProxy* pProxy) { return *static_cast<Proxy*>(pProxy); }
    Hot& HotOf(const Proxy& pProxy) { return mHot[pProxy.Slot]; }
    void Pad(Proxy& pProxy);
    void Insert(Proxy& pProxy);
    void Remove(Proxy& pProxy);
    void MarkMoved(Proxy& pProxy);
    // A cell's list, by slot: the first entries in the line of its own, the rest spilled.
    static constexpr unsigned LIST_ROOM = 15;
    struct alignas(64) List {
        unsigned Count = 0;
        unsigned Slots[LIST_ROOM];
    };
    static unsigned ListOf(int pX, int pZ);
    unsigned& Entry(unsigned pList, unsigned pAt);
    void Push(unsigned pList, unsigned pSlot);
    void Erase(unsigned pList, unsigned pSlot);
    void FindPairs(Proxy& pProxy);
    void Meet(Proxy& pProxy, unsigned pOther);

    btOverlappingPairCache* mPairs;
    btScalar mCellSize;
    btScalar mPadding;
    std::deque<Proxy> mProxies;  // a deque, so a proxy stays where it is while others are added
    std::vector<Hot> mHot;
    std::vector<Proxy*> mBySlot;
    std::vector<Proxy*> mFree;
    std::vector<List> mLists;  // cells hashed into a fixed number of lists
    std::vector<std::vector<unsigned>> mSpills;
    std::vector<Proxy*> mBig;
    std::vector<Proxy*> mMoved;
    unsigned mStep = 1;
    unsigned mQuery = 0;
    int mNextId = 1;
};

}  // namespace eng
