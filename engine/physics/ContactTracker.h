#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

// Which pairs of colliders touch, step by step, and the begin and end events that follow from it.
// It knows colliders only by their ids, so it works the same whatever finds the touching pairs.
//
// Each step the finder hands over every touching pair (in any order, repeats allowed); the pairs
// are compared with the last step's, sorted by their key (lower id first), and the differences
// queue up: first the contacts that ended, then those that began, then the same for triggers.
// Delivery hands the queue out in that order. A handler may end pairs (a collider leaves) or ask
// for more events while it runs: a begin still waiting for the collider that left never goes out,
// and new events join the end of the queue being delivered.
class ContactTracker {
public:
    enum class Kind { ContactBegin, ContactEnd, TriggerEnter, TriggerExit };

    struct Event {
        Kind What;
        int A;  // the lower collider id
        int B;
        bool Done = false;
        // A catch-up for one component switched on after the pair began; empty: every component.
        Ref<Component> Only = nullptr;
    };

    // Where the events go; called once per event, in order.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        virtual void Receive(const Event& pEvent) = 0;
    };

    explicit ContactTracker(Receiver& pReceiver) : mReceiver(pReceiver) {}

    // The touching pairs of a step: BeginStep, then every pair found, then EndStep.
    void BeginStep();
    void AddContact(int pA, int pB) { mNewContacts.push_back(Key(pA, pB)); }
    void AddTrigger(int pA, int pB) { mNewTriggers.push_back(Key(pA, pB)); }
    void EndStep();

    // The collider leaves: its open pairs end with the next delivery (or at once drop a begin that
    // has not gone out yet).
    void EndPairsOf(int pId);
    // pComponent, switched on, hears an enter for each open trigger pair with a side pHeard says
    // it hears.
    template <typename F>
    void CatchUp(Component& pComponent, F&& pHeard) {
        for (std::uint64_t k : mTriggers)
            if (pHeard(Low(k)) || pHeard(High(k)))
                mPending.push_back({Kind::TriggerEnter, Low(k), High(k), false, Ref<Component>(&pComponent)});
    }

    // Hands out the queue; a call from inside a delivery does nothing (the running one goes on).
    void Deliver();
    // The collider is about to be freed: its events go out now. Outside a delivery the whole
    // queue goes, in order; inside one, only the events that name it.
    void FlushEventsOf(int pId);

    // Pairs touching after the last step.
    int ContactCount() const { return static_cast<int>(mContacts.size()); }
    int TriggerCount() const { return static_cast<int>(mTriggers.size()); }
    bool Delivering() const { return mDelivering; }
    // Forgets every pair and event.
    void Clear();

private:
    static std::uint64_t Key(int pA, int pB);
    static int Low(std::uint64_t pKey) { return static_cast<int>(pKey >> 32); }
    static int High(std::uint64_t pKey) { return static_cast<int>(pKey & 0xffffffffu); }
    void SortKeys(std::vector<std::uint64_t>& pKeys);
    bool SortKeysByIds(std::vector<std::uint64_t>& pKeys);
    static void CountOpen(std::vector<int>& pOpen, std::uint64_t pKey, int pChange);
    void Diff(std::vector<std::uint64_t>& pOld, std::vector<std::uint64_t>& pNew, std::vector<int>& pOpen, Kind pBegin,
              Kind pEnd);
    void EndPairsOf(int pId, std::vector<std::uint64_t>& pSet, std::vector<int>& pOpen, Kind pBegin, Kind pEnd);

    Receiver& mReceiver;
    std::vector<std::uint64_t> mContacts, mTriggers;  // touching after the last step, sorted
    // Of each set, the pairs each collider id has in it: most colliders that leave (an arrow that
    // lands) have none, and need not search the set.
    std::vector<int> mOpenContacts, mOpenTriggers;
    std::vector<std::uint64_t> mNewContacts, mNewTriggers;
    std::vector<std::uint64_t> mBegins;  // of the set being compared; kept, so a step allocates nothing
    std::vector<std::uint64_t> mSortBuffer;  // the other half of the sort, kept likewise
    std::vector<std::uint32_t> mSortCounts;  // the sort's counts by id, kept likewise
    std::vector<Event> mPending;
    bool mDelivering = false;
};

}  // namespace eng
