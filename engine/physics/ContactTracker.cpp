#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace eng {

std::uint64_t ContactTracker::Key(int pA, int pB) {
    if (pA > pB) std::swap(pA, pB);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pA)) << 32) | static_cast<std::uint32_t>(pB);
}

void ContactTracker::BeginStep() {
    mNewContacts.clear();
    mNewTriggers.clear();
}

void ContactTracker::EndStep() {
    Diff(mContacts, mNewContacts, mOpenContacts, Kind::ContactBegin, Kind::ContactEnd);
    Diff(mTriggers, mNewTriggers, mOpenTriggers, Kind::TriggerEnter, Kind::TriggerExit);
}

// Each half of a key is a collider id, and the ids in play are dense: when their spread is within a
// few times the number of keys, one counting pass per half (the higher id, then the lower) sorts
// them, half the passes of sorting by bytes.
bool ContactTracker::SortKeysByIds(std::vector<std::uint64_t>& pKeys) {
    const size_t n = pKeys.size();
    std::uint32_t lowMin = UINT32_MAX, lowMax = 0, highMin = UINT32_MAX, highMax = 0;
    for (std::uint64_t k : pKeys) {
        const auto low = static_cast<std::uint32_t>(k >> 32), high = static_cast<std::uint32_t>(k);
        lowMin = std::min(lowMin, low);
        lowMax = std::max(lowMax, low);
        highMin = std::min(highMin, high);
        highMax = std::max(highMax, high);
    }
    const size_t lowSpread = size_t{lowMax - lowMin} + 1, highSpread = size_t{highMax - highMin} + 1;
    if (lowSpread + highSpread > 4 * n + 1024) return false;
    mSortCounts.assign(lowSpread + highSpread, 0);
    std::uint32_t* lowCount = mSortCounts.data();
    std::uint32_t* highCount = lowCount + lowSpread;
    for (std::uint64_t k : pKeys) {
        ++lowCount[static_cast<std::uint32_t>(k >> 32) - lowMin];
        ++highCount[static_cast<std::uint32_t>(k) - highMin];
    }
    std::uint32_t start = 0;
    for (size_t i = 0; i < lowSpread; ++i) start += std::exchange(lowCount[i], start);
    start = 0;
    for (size_t i = 0; i < highSpread; ++i) start += std::exchange(highCount[i], start);
    mSortBuffer.resize(n);
    for (std::uint64_t k : pKeys) mSortBuffer[highCount[static_cast<std::uint32_t>(k) - highMin]++] = k;
    for (std::uint64_t k : mSortBuffer) pKeys[lowCount[static_cast<std::uint32_t>(k >> 32) - lowMin]++] = k;
    return true;
}

// By bytes, lowest first, skipping each byte that all keys share: ids are small, so half the bytes
// of a key are zero everywhere. A big battle's few thousand pairs sort in four passes, several times
// faster than by comparisons.
void ContactTracker::SortKeys(std::vector<std::uint64_t>& pKeys) {
    const size_t n = pKeys.size();
    if (n < 256) {
        std::sort(pKeys.begin(), pKeys.end());
        return;
    }
    if (SortKeysByIds(pKeys)) return;
    // The bytes in which some key differs from the first: only those are counted and sorted by.
    std::uint64_t varies = 0;
    for (std::uint64_t k : pKeys) varies |= k ^ pKeys[0];
    unsigned bytes[8];
    unsigned byteCount = 0;
    for (unsigned b = 0; b < 8; ++b)
        if ((varies >> (8 * b)) & 0xffu) bytes[byteCount++] = b;
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (std::uint64_t k : pKeys)
        for (unsigned i = 0; i < byteCount; ++i) ++counts[i][(k >> (8 * bytes[i])) & 0xffu];
    mSortBuffer.resize(n);
    std::uint64_t* from = pKeys.data();
    std::uint64_t* to = mSortBuffer.data();
    for (unsigned i = 0; i < byteCount; ++i) {
        const unsigned b = bytes[i];
        std::array<std::uint32_t, 256>& count = counts[i];
        std::uint32_t start = 0;
        for (std::uint32_t& c : count) start += std::exchange(c, start);
        for (size_t k = 0; k < n; ++k) to[count[(from[k] >> (8 * b)) & 0xffu]++] = from[k];
        std::swap(from, to);
    }
    if (from != pKeys.data()) pKeys.swap(mSortBuffer);
}

void ContactTracker::CountOpen(std::vector<int>& pOpen, std::uint64_t pKey, int pChange) {
    const auto low = static_cast<size_t>(Low(pKey)), high = static_cast<size_t>(High(pKey));
    if (high >= pOpen.size()) pOpen.resize(high + 1, 0);  // high is the larger id
    pOpen[low] += pChange;
    pOpen[high] += pChange;
}

// A sorted merge of two sorted sets; std::set was ten times slower for the thousands of pairs of a
// big battle.
void ContactTracker::Diff(std::vector<std::uint64_t>& pOld, std::vector<std::uint64_t>& pNew, std::vector<int>& pOpen,
                          Kind pBegin, Kind pEnd) {
    SortKeys(pNew);
    pNew.erase(std::unique(pNew.begin(), pNew.end()), pNew.end());
    size_t i = 0, j = 0;
    mBegins.clear();
    while (i < pOld.size() || j < pNew.size()) {
        if (j == pNew.size() || (i < pOld.size() && pOld[i] < pNew[j])) {
            mPending.push_back({pEnd, Low(pOld[i]), High(pOld[i])});
            CountOpen(pOpen, pOld[i], -1);
            ++i;
        } else if (i == pOld.size() || pNew[j] < pOld[i]) {
            mBegins.push_back(pNew[j]);
            CountOpen(pOpen, pNew[j], 1);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    for (std::uint64_t k : mBegins) mPending.push_back({pBegin, Low(k), High(k)});
    pOld.swap(pNew);
}

void ContactTracker::EndPairsOf(int pId) {
    EndPairsOf(pId, mContacts, mOpenContacts, Kind::ContactBegin, Kind::ContactEnd);
    EndPairsOf(pId, mTriggers, mOpenTriggers, Kind::TriggerEnter, Kind::TriggerExit);
}

void ContactTracker::EndPairsOf(int pId, std::vector<std::uint64_t>& pSet, std::vector<int>& pOpen, Kind pBegin,
                                Kind pEnd) {
    if (pId < 0 || static_cast<size_t>(pId) >= pOpen.size() || pOpen[static_cast<size_t>(pId)] == 0) return;
    std::erase_if(pSet, [&](std::uint64_t k) {
        const int a = Low(k), b = High(k);
        if (a != pId && b != pId) return false;
        CountOpen(pOpen, k, -1);
        // Begins wait in the queue only while a delivery runs: one that has not gone out yet
        // simply never began.
        auto begin = !mDelivering ? mPending.end() : std::find_if(mPending.begin(), mPending.end(), [&](const Event& e) {
            return !e.Done && e.What == pBegin && e.A == a && e.B == b && !e.Only.Raw();
        });
        if (begin != mPending.end())
            begin->Done = true;
        else
            mPending.push_back({pEnd, a, b});
        return true;
    });
}

void ContactTracker::Deliver() {
    if (mDelivering) return;
    mDelivering = true;
    // By index and by copy: a handler may add to the queue.
    for (size_t i = 0; i < mPending.size(); ++i) {
        if (mPending[i].Done) continue;
        mPending[i].Done = true;
        const Event e = mPending[i];
        mReceiver.Receive(e);
    }
    mPending.clear();
    mDelivering = false;
}

void ContactTracker::FlushEventsOf(int pId) {
    // A scene teardown frees thousands of colliders; each would otherwise search the queue.
    if (!mDelivering) {
        Deliver();
        return;
    }
    for (size_t i = 0; i < mPending.size(); ++i) {
        if (mPending[i].Done || (mPending[i].A != pId && mPending[i].B != pId)) continue;
        mPending[i].Done = true;
        const Event e = mPending[i];
        mReceiver.Receive(e);
    }
}

void ContactTracker::Clear() {
    mContacts.clear();
    mTriggers.clear();
    mOpenContacts.clear();
    mOpenTriggers.clear();
    mNewContacts.clear();
    mNewTriggers.clear();
    mPending.clear();
}

}  // namespace eng
