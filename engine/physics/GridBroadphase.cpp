#include "engine/physics/GridBroadphase.h"

#include "engine/physics/GridPairCache.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>

namespace eng {
namespace {

// A power of two; a few hundred bodies per list would only come from a crowd on one spot.
constexpr unsigned BUCKETS = 4096;
// A body in a crowd touches the ground and a handful of neighbours.
constexpr size_t PARTNER_ROOM = 8;
// Wider than this many cells along x or z, an object is checked against movers instead of listed.
constexpr int BIG_SPAN = 8;
// Far enough for any ground; keeps the float-to-int conversion defined for wild boxes.
constexpr btScalar CELL_LIMIT = btScalar(1 << 20);

int CellOf(btScalar pCoordinate, btScalar pCellSize) {
    const btScalar c = std::floor(pCoordinate / pCellSize);
    return static_cast<int>(std::clamp(c, -CELL_LIMIT, CELL_LIMIT));
}

bool Overlap(const btVector3& pMinA, const btVector3& pMaxA, const btVector3& pMinB, const btVector3& pMaxB) {
    return pMinA.x() <= pMaxB.x() && pMinB.x() <= pMaxA.x() && pMinA.y() <= pMaxB.y() && pMinB.y() <= pMaxA.y() &&
           pMinA.z() <= pMaxB.z() && pMinB.z() <= pMaxA.z();
}

}  // namespace

// Drops the pairs whose padded boxes came apart in this step by more than the slack; only pairs
// with a mover can have. The slack keeps two bodies jostling at the edge of their boxes from losing
// and finding their pair (and its contact state) step after step.
struct GridBroadphase::PairCleaner : public btOverlapCallback {
    GridBroadphase& Grid;
    unsigned Step;
    btVector3 Slack;
    PairCleaner(GridBroadphase& pGrid, unsigned pStep, btScalar pSlack)
        : Grid(pGrid), Step(pStep), Slack(pSlack, pSlack, pSlack) {}
    bool processOverlap(btBroadphasePair& pPair) override {
        const Hot& a = Grid.HotOf(Of(pPair.m_pProxy0));
        const Hot& b = Grid.HotOf(Of(pPair.m_pProxy1));
        if (a.MovedStep != Step && b.MovedStep != Step) return false;
        return !Overlap(a.PadMin - Slack, a.PadMax + Slack, b.PadMin, b.PadMax);
    }
};

GridBroadphase::GridBroadphase(btScalar pCellSize, btScalar pPadding)
    : mPairs(new GridPairCache), mCellSize(pCellSize), mPadding(pPadding), mLists(BUCKETS), mSpills(BUCKETS) {}

GridBroadphase::~GridBroadphase() { delete mPairs; }

void GridBroadphase::Pad(Proxy& pProxy) {
    const btVector3 pad(mPadding, mPadding, mPadding);
    Hot& hot = HotOf(pProxy);
    hot.PadMin = pProxy.m_aabbMin - pad;
    hot.PadMax = pProxy.m_aabbMax + pad;
}

unsigned GridBroadphase::ListOf(int pX, int pZ) {
    const unsigned h = static_cast<unsigned>(pX) * 73856093u ^ static_cast<unsigned>(pZ) * 19349663u;
    return h & (BUCKETS - 1);
}

unsigned& GridBroadphase::Entry(unsigned pList, unsigned pAt) {
    return pAt < LIST_ROOM ? mLists[pList].Slots[pAt] : mSpills[pList][pAt - LIST_ROOM];
}

void GridBroadphase::Push(unsigned pList, unsigned pSlot) {
    List& list = mLists[pList];
    if (list.Count < LIST_ROOM)
        list.Slots[list.Count] = pSlot;
    else
        mSpills[pList].push_back(pSlot);
    ++list.Count;
}

// The last entry takes the place of the one that goes.
void GridBroadphase::Erase(unsigned pList, unsigned pSlot) {
    List& list = mLists[pList];
    for (unsigned i = 0; i < list.Count; ++i) {
        if (Entry(pList, i) != pSlot) continue;
        const unsigned last = list.Count - 1;
        Entry(pList, i) = Entry(pList, last);
        if (last >= LIST_ROOM) mSpills[pList].pop_back();
        list.Count = last;
        return;
    }
}

void GridBroadphase::Insert(Proxy& pProxy) {
    const Hot& hot = HotOf(pProxy);
    pProxy.X0 = CellOf(hot.PadMin.x(), mCellSize);
    pProxy.Z0 = CellOf(hot.PadMin.z(), mCellSize);
    pProxy.X1 = CellOf(hot.PadMax.x(), mCellSize);
    pProxy.Z1 = CellOf(hot.PadMax.z(), mCellSize);
    pProxy.Big = pProxy.X1 - pProxy.X0 >= BIG_SPAN || pProxy.Z1 - pProxy.Z0 >= BIG_SPAN;
    if (pProxy.Big) {
        mBig.push_back(&pProxy);
        return;
    }
    for (int x = pProxy.X0; x <= pProxy.X1; ++x)
        for (int z = pProxy.Z0; z <= pProxy.Z1; ++z) Push(ListOf(x, z), pProxy.Slot);
}

// One entry per covered cell goes, as one was added per cell (two cells may share a list).
void GridBroadphase::Remove(Proxy& pProxy) {
    if (pProxy.Big) {
        std::erase(mBig, &pProxy);
        return;
    }
    for (int x = pProxy.X0; x <= pProxy.X1; ++x)
        for (int z = pProxy.Z0; z <= pProxy.Z1; ++z) Erase(ListOf(x, z), pProxy.Slot);
}

void GridBroadphase::MarkMoved(Proxy& pProxy) {
    Hot& hot = HotOf(pProxy);
    if (hot.MovedStep == mStep) return;
    hot.MovedStep = mStep;
    mMoved.push_back(&pProxy);
}

btBroadphaseProxy* GridBroadphase::createProxy(const btVector3& pMin, const btVector3& pMax, int, void* pUser,
                                               int pGroup, int pMask, btDispatcher*) {
    Proxy* p;
    if (mFree.empty()) {
        p = &mProxies.emplace_back();
        p->Slot = static_cast<unsigned>(mBySlot.size());
        mBySlot.push_back(p);
        mHot.emplace_back();
    } else {
        p = mFree.back();
        mFree.pop_back();
    }
    p->m_clientObject = pUser;
    p->m_collisionFilterGroup = pGroup;
    p->m_collisionFilterMask = pMask;
    p->m_uniqueId = mNextId++;
    p->m_aabbMin = pMin;
    p->m_aabbMax = pMax;
    p->InUse = true;
    mHot[p->Slot] = Hot();
    if (p->Partners.capacity() == 0) p->Partners.reserve(PARTNER_ROOM);
    Pad(*p);
    Insert(*p);
    MarkMoved(*p);
    return p;
}

void GridBroadphase::destroyProxy(btBroadphaseProxy* pProxy, btDispatcher* pDispatcher) {
    Proxy& p = Of(pProxy);
    mPairs->removeOverlappingPairsContainingProxy(&p, pDispatcher);
    Remove(p);
    if (HotOf(p).MovedStep == mStep) std::erase(mMoved, &p);
    p.InUse = false;
    p.m_clientObject = nullptr;
    mFree.push_back(&p);
}

void GridBroadphase::setAabb(btBroadphaseProxy* pProxy, const btVector3& pMin, const btVector3& pMax, btDispatcher*) {
    Proxy& p = Of(pProxy);
    p.m_aabbMin = pMin;
    p.m_aabbMax = pMax;
    const Hot& hot = HotOf(p);
    if (pMin.x() >= hot.PadMin.x() && pMin.y() >= hot.PadMin.y() && pMin.z() >= hot.PadMin.z() &&
        pMax.x() <= hot.PadMax.x() && pMax.y() <= hot.PadMax.y() && pMax.z() <= hot.PadMax.z())
        return;
    const int x0 = p.X0, z0 = p.Z0, x1 = p.X1, z1 = p.Z1;
    const bool big = p.Big;
    Pad(p);
    if (big || CellOf(hot.PadMin.x(), mCellSize) != x0 || CellOf(hot.PadMin.z(), mCellSize) != z0 ||
        CellOf(hot.PadMax.x(), mCellSize) != x1 || CellOf(hot.PadMax.z(), mCellSize) != z1) {
        // The old cells are still on the proxy for the removal.
        Remove(p);
        Insert(p);
    }
    MarkMoved(p);
}

void GridBroadphase::Listed(btBroadphaseProxy* pA, btBroadphaseProxy* pB) {
    Of(pA).Partners.push_back(&Of(pB));
    Of(pB).Partners.push_back(&Of(pA));
}

void GridBroadphase::Dropped(btBroadphaseProxy* pA, btBroadphaseProxy* pB) {
    const auto drop = [](std::vector<Proxy*>& pList, Proxy* pOther) {
        auto it = std::find(pList.begin(), pList.end(), pOther);
        *it = pList.back();
        pList.pop_back();
    };
    drop(Of(pA).Partners, &Of(pB));
    drop(Of(pB).Partners, &Of(pA));
}

void GridBroadphase::PairsOf(btBroadphaseProxy* pProxy, btHashedOverlappingPairCache& pCache,
                             std::vector<btBroadphasePair*>& pOut) {
    for (Proxy* other : Of(pProxy).Partners) pOut.push_back(pCache.findPair(pProxy, other));
}

void GridBroadphase::getAabb(btBroadphaseProxy* pProxy, btVector3& pMin, btVector3& pMax) const {
    pMin = pProxy->m_aabbMin;
    pMax = pProxy->m_aabbMax;
}

void GridBroadphase::Meet(Proxy& pProxy, unsigned pOther) {
    // A mover that already had its search met this one there.
    const Hot& other = mHot[pOther];
    if (pOther == pProxy.Slot || other.DoneStep == mStep) return;
    const Hot& own = HotOf(pProxy);
    if (!Overlap(own.PadMin, own.PadMax, other.PadMin, other.PadMax)) return;
    // Listing a listed pair changes nothing; a body's own few partners answer that for less than
    // the cache's hash.
    Proxy* partner = mBySlot[pOther];
    if (std::find(pProxy.Partners.begin(), pProxy.Partners.end(), partner) != pProxy.Partners.end()) return;
    mPairs->addOverlappingPair(&pProxy, partner);
}

void GridBroadphase::FindPairs(Proxy& pProxy) {
    ++mQuery;
    if (pProxy.Big) {
        for (Proxy& other : mProxies)
            if (other.InUse) Meet(pProxy, other.Slot);
        return;
    }
    for (int x = pProxy.X0; x <= pProxy.X1; ++x)
        for (int z = pProxy.Z0; z <= pProxy.Z1; ++z) {
            const unsigned list = ListOf(x, z);
            const unsigned count = mLists[list].Count;
            for (unsigned i = 0; i < count; ++i) {
                const unsigned other = Entry(list, i);
                Hot& hot = mHot[other];
                if (hot.SeenQuery == mQuery) continue;
                hot.SeenQuery = mQuery;
                Meet(pProxy, other);
            }
        }
    for (Proxy* other : mBig) Meet(pProxy, other->Slot);
}

void GridBroadphase::calculateOverlappingPairs(btDispatcher* pDispatcher) {
    if (mMoved.empty()) return;
    if (mPairs->getNumOverlappingPairs() > 0) {
        PairCleaner cleaner(*this, mStep, mPadding);
        mPairs->processAllOverlappingPairs(&cleaner, pDispatcher);
    }
    for (Proxy* p : mMoved) {
        FindPairs(*p);
        HotOf(*p).DoneStep = mStep;
    }
    mMoved.clear();
    ++mStep;
}

void GridBroadphase::rayTest(const btVector3& pFrom, const btVector3&, btBroadphaseRayCallback& pCallback,
                             const btVector3& pMin, const btVector3& pMax) {
    // Every box, grown by the swept shape's own box, against the ray.
    for (Proxy& p : mProxies) {
        if (!p.InUse) continue;
        const btVector3 bounds[2] = {p.m_aabbMin - pMax, p.m_aabbMax - pMin};
        btScalar t = 0;
        if (btRayAabb2(pFrom, pCallback.m_rayDirectionInverse, pCallback.m_signs, bounds, t, 0, pCallback.m_lambda_max))
            pCallback.process(&p);
    }
}

void GridBroadphase::aabbTest(const btVector3& pMin, const btVector3& pMax, btBroadphaseAabbCallback& pCallback) {
    for (Proxy& p : mProxies)
        if (p.InUse && Overlap(pMin, pMax, p.m_aabbMin, p.m_aabbMax)) pCallback.process(&p);
}

void GridBroadphase::getBroadphaseAabb(btVector3& pMin, btVector3& pMax) const {
    bool any = false;
    pMin = pMax = btVector3(0, 0, 0);
    for (const Proxy& p : mProxies) {
        if (!p.InUse) continue;
        if (!any) {
            pMin = p.m_aabbMin;
            pMax = p.m_aabbMax;
            any = true;
            continue;
        }
        pMin.setMin(p.m_aabbMin);
        pMax.setMax(p.m_aabbMax);
    }
}

}  // namespace eng
