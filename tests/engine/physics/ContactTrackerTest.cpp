// The pair bookkeeping on its own: no Bullet world, pairs handed over by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/ContactTracker.h"
#include "support/EngineTest.h"

namespace {

using eng::ContactTracker;
using Kind = ContactTracker::Kind;
using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<int, int>>;

// Writes each event down as "begin 1-3", and may act on one of them (a handler's side effects).
class Log final : public ContactTracker::Receiver {
public:
    void Receive(const ContactTracker::Event& pEvent) override {
        static const char* const NAMES[] = {"begin", "end", "enter", "exit"};
        std::string line = std::string(NAMES[static_cast<int>(pEvent.What)]) + " " + std::to_string(pEvent.A) + "-" +
                           std::to_string(pEvent.B);
        if (pEvent.Only.Raw()) line += " only";
        Lines.push_back(line);
        if (OnEvent) OnEvent(line);
    }
    Strings Take() { return std::exchange(Lines, {}); }
    Strings Lines;
    std::function<void(const std::string&)> OnEvent;
};

class ContactTrackerTest : public testsupport::EngineTest {
protected:
    void Step(const Pairs& pContacts, const Pairs& pTriggers = {}) {
        mTracker.BeginStep();
        for (auto [a, b] : pContacts) mTracker.AddContact(a, b);
        for (auto [a, b] : pTriggers) mTracker.AddTrigger(a, b);
        mTracker.EndStep();
        mTracker.Deliver();
    }
    Log mLog;
    ContactTracker mTracker{mLog};
};

// Step by step, what began and ended: each pair once, whichever way round and however often it was
// found; lower id first; per set the ends before the begins, contacts before triggers.
TEST_F(ContactTrackerTest, EachStepReportsWhatBeganAndEndedInPairOrder) {
    struct StepCase {
        Pairs Contacts;
        Pairs Triggers;
        Strings Expected;
    };
    const StepCase steps[] = {
        {{{5, 2}, {2, 5}, {3, 1}}, {{9, 4}}, {"begin 1-3", "begin 2-5", "enter 4-9"}},
        {{{1, 3}, {2, 5}}, {{4, 9}}, {}},
        {{{1, 3}, {7, 2}}, {}, {"end 2-5", "begin 2-7", "exit 4-9"}},
        {{{2, 7}, {0, 8}}, {{3, 1}}, {"end 1-3", "begin 0-8", "enter 1-3"}},
        {{}, {}, {"end 0-8", "end 2-7", "exit 1-3"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Step(steps[i].Contacts, steps[i].Triggers);
        EXPECT_EQ(mLog.Take(), steps[i].Expected);
    }
    EXPECT_EQ(mTracker.ContactCount(), 0);
}

// A battle's thousands of pairs, found in no order and some twice: each begins once, in pair
// order, and those that stop touching end in pair order. Ids span more than one byte each, ids
// above 65,535 included, so every byte of the sort's keys is exercised.
// Ids spread wide (sorted by bytes) and packed close above a base (sorted by ids).
TEST_F(ContactTrackerTest, ThousandsOfPairsInAnyOrderComeOutOnceEachInPairOrder) {
    for (const auto& range : {std::pair{0, 70000}, std::pair{40000, 1500}}) {
        const int base = range.first, spread = range.second;
        SCOPED_TRACE(spread);
        mTracker.Clear();
        std::vector<std::pair<int, int>> pairs;
        std::uint32_t seed = 12345;
        auto next = [&seed, base, spread] {
            seed = seed * 1664525u + 1013904223u;
            return base + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(spread));
        };
        for (int i = 0; i < 3000; ++i) {
            const int a = next(), b = next();
            if (a != b) pairs.emplace_back(a, b);
        }
        Pairs found = pairs;
        for (size_t i = 0; i < pairs.size(); i += 3) found.emplace_back(pairs[i].second, pairs[i].first);
        std::set<std::pair<int, int>> expected;
        for (auto [a, b] : pairs) expected.insert({std::min(a, b), std::max(a, b)});
        Strings begins;
        for (auto [a, b] : expected) begins.push_back("begin " + std::to_string(a) + "-" + std::to_string(b));

        Step(found);
        EXPECT_EQ(mLog.Take(), begins);
        EXPECT_EQ(mTracker.ContactCount(), static_cast<int>(expected.size()));

        // Every other pair stops touching.
        Pairs kept;
        Strings ends;
        for (size_t i = 0; i < pairs.size(); ++i)
            if (i % 2 == 0) kept.push_back(pairs[i]);
        std::set<std::pair<int, int>> still;
        for (auto [a, b] : kept) still.insert({std::min(a, b), std::max(a, b)});
        for (auto [a, b] : expected)
            if (!still.count({a, b})) ends.push_back("end " + std::to_string(a) + "-" + std::to_string(b));
        std::reverse(kept.begin(), kept.end());
        Step(kept);
        EXPECT_EQ(mLog.Take(), ends);
    }
}

// A collider leaving ends its pairs: outside a delivery with the next one; during one, a begin of
// it that has not gone out yet is dropped (it never began for anybody), one that has gone out gets
// its end in the same delivery.
TEST_F(ContactTrackerTest, ACollidersPairsEndWhenItLeavesEvenFromInsideADelivery) {
    Step({{1, 2}, {2, 3}});
    mLog.Take();
    mTracker.EndPairsOf(2);
    EXPECT_EQ(mTracker.ContactCount(), 0);
    mTracker.Deliver();
    EXPECT_EQ(mLog.Take(), (Strings{"end 1-2", "end 2-3"}));

    mLog.OnEvent = [&](const std::string& pLine) {
        if (pLine == "begin 4-6") mTracker.EndPairsOf(6);  // a handler destroys collider 6
    };
    Step({{4, 6}, {5, 6}, {6, 7}, {1, 4}}, {{6, 9}});
    EXPECT_EQ(mLog.Take(), (Strings{"begin 1-4", "begin 4-6", "end 4-6"}));
    EXPECT_EQ(mTracker.ContactCount(), 1);
    EXPECT_EQ(mTracker.TriggerCount(), 0);
    // The next step finds what is left: nothing new.
    mLog.OnEvent = nullptr;
    Step({{1, 4}});
    EXPECT_TRUE(mLog.Take().empty());
}

// Pairs come and go, some by the steps, some because a collider left: a collider leaving ends
// exactly the pairs it still has (none, for most), contacts and triggers alike, whatever came and
// went before.
TEST_F(ContactTrackerTest, LeavingEndsExactlyThePairsStillOpenThroughChurn) {
    std::mt19937 rng(11);
    std::set<std::pair<int, int>> open[2];  // contacts, triggers
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Pairs found[2];
        for (int set = 0; set < 2; ++set) {
            open[set].clear();
            const int count = static_cast<int>(rng() % 12);
            for (int i = 0; i < count; ++i) {
                const int a = static_cast<int>(rng() % 20), b = static_cast<int>(rng() % 20);
                if (a == b) continue;
                found[set].push_back({a, b});
                open[set].insert({std::min(a, b), std::max(a, b)});
            }
        }
        Step(found[0], found[1]);
        mLog.Take();
        for (int leaving = 0; leaving < 3; ++leaving) {
            const int id = static_cast<int>(rng() % 24);  // some never had a pair
            Strings expected;
            for (int set = 0; set < 2; ++set)
                for (auto it = open[set].begin(); it != open[set].end();) {
                    if (it->first != id && it->second != id) {
                        ++it;
                        continue;
                    }
                    expected.push_back(std::string(set == 0 ? "end " : "exit ") + std::to_string(it->first) + "-" +
                                       std::to_string(it->second));
                    it = open[set].erase(it);
                }
            mTracker.EndPairsOf(id);
            mTracker.Deliver();
            ASSERT_EQ(mLog.Take(), expected) << "collider " << id;
        }
        ASSERT_EQ(mTracker.ContactCount(), static_cast<int>(open[0].size()));
        ASSERT_EQ(mTracker.TriggerCount(), static_cast<int>(open[1].size()));
    }
}

// A collider freed during a delivery gets its own events out at once and only those; the rest come
// in their turn, none twice. Outside a delivery a flush hands out the whole queue. A delivery asked
// for from inside one does nothing.
TEST_F(ContactTrackerTest, FlushingAFreedColliderDeliversItsEventsOnceAndInOrder) {
    mLog.OnEvent = [&](const std::string& pLine) {
        if (pLine != "begin 1-2") return;
        mTracker.Deliver();
        mTracker.FlushEventsOf(5);
    };
    Step({{1, 2}, {3, 4}, {5, 6}, {4, 5}});
    EXPECT_EQ(mLog.Take(), (Strings{"begin 1-2", "begin 4-5", "begin 5-6", "begin 3-4"}));

    mLog.OnEvent = nullptr;
    mTracker.BeginStep();
    mTracker.EndStep();  // everything ends; nobody delivers yet
    mTracker.FlushEventsOf(6);
    EXPECT_EQ(mLog.Take(), (Strings{"end 1-2", "end 3-4", "end 4-5", "end 5-6"}));
}

// A component switched on hears an enter for each open trigger of its own; a collider leaving does
// not take those catch-ups back, they belong to the component.
TEST_F(ContactTrackerTest, CatchUpsNameTheirComponentAndOnlyItsTriggers) {
    Step({{1, 2}}, {{1, 3}, {2, 4}, {5, 6}});
    mLog.Take();
    eng::Component* listener = eng::GameObject::Create("listener")->AddComponent<eng::Component>();
    mTracker.CatchUp(*listener, [](int pId) { return pId == 1 || pId == 4; });
    mLog.OnEvent = [&](const std::string& pLine) {
        if (pLine == "enter 1-3 only") mTracker.EndPairsOf(4);
    };
    mTracker.Deliver();
    EXPECT_EQ(mLog.Take(), (Strings{"enter 1-3 only", "enter 2-4 only", "exit 2-4"}));
}

}  // namespace
