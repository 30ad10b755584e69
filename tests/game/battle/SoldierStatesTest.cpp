#include <gtest/gtest.h>

#include <set>

#include "BattleFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/battle/Arrow.h"
#include "game/battle/SoldierStateAttack.h"
#include "game/battle/SoldierStateShoot.h"

namespace battletest {
namespace {

using game::AttackType;
using game::SoldierUnit;

class SoldierStatesTest : public BattleFixture {
protected:
    // A member rather than a namespace constant: clang 14 calls the latter unused when only
    // expressions inside the test macros read it.
    static constexpr double FRAME = 1.0 / 60.0;

    // A settled frozen friend, its enemy probes listed as touching it, put into the melee state.
    // Each call takes a grade of its own, so every call has its own attribute record.
    SoldierUnit* Swinger(int pType, float pInterval, int pArea, std::initializer_list<ProbeUnit*> pTouching) {
        const int grade = ++mGrade;
        AddAttr({pType, grade, 10, 1, pInterval, AttackType::Near, 0.0f, pArea});
        SoldierUnit* s = Friend(pType, grade, glm::vec3(0, 0, 0));
        RunSeconds(0.4);
        for (ProbeUnit* p : pTouching) s->AttackTarget.emplace_back(p);
        mStart = eng::Time::GameTime();
        s->mFSM.ChangeState<game::SoldierStateAttack>();
        return s;
    }
    float AnimatorSpeed(const SoldierUnit& pSoldier) const { return pSoldier.mAvatar->mAnimators.at(0)->GetSpeed(); }
    double Since(double pTime) const { return pTime - mStart; }

    double mStart = 0.0;
    int mGrade = 0;
};

TEST_F(SoldierStatesTest, SwingRhythmFollowsAnimationLengthAndInterval) {
    struct Case {
        int Type;  // picks the animation length
        float Interval;
        float Speed;
        double FirstHit;
    } cases[] = {{10101, 1.0f, 1.1f, 0.7}, {10103, 2.0f, 0.67f, 0.469}};
    for (const Case& c : cases) {
        ProbeUnit* target = Probe(1000, glm::vec3(0.6f, 0, 0));
        SoldierUnit* s = Swinger(c.Type, c.Interval, 0, {target});
        EXPECT_FLOAT_EQ(AnimatorSpeed(*s), c.Speed);
        RunSeconds(c.FirstHit + 2 * c.Interval + 0.05);
        ASSERT_EQ(target->HurtTimes.size(), 3u) << c.Type;
        for (size_t k = 0; k < 3; ++k) {
            // Each period may start up to a frame late (the overshoot is not carried over), and a
            // hit timer restarted inside the swing's callback may count that frame already.
            const double expected = c.FirstHit + static_cast<double>(k) * c.Interval;
            EXPECT_GE(Since(target->HurtTimes[k]), expected - (k ? FRAME : 0.0) - 1e-4) << c.Type << " hit " << k;
            EXPECT_LE(Since(target->HurtTimes[k]), expected + (k + 1.5) * FRAME) << c.Type << " hit " << k;
        }
        s->Freeze();
    }
}

TEST_F(SoldierStatesTest, AreaZeroHitsTheFirstTouchOnlyOtherwiseAll) {
    struct Case {
        int Area;
        size_t SecondHits;
    } cases[] = {{0, 0}, {1, 1}};
    for (const Case& c : cases) {
        ProbeUnit* first = Probe(1000, glm::vec3(0.6f, 0, 0));
        ProbeUnit* second = Probe(1000, glm::vec3(-0.6f, 0, 0));
        SoldierUnit* s = Swinger(10101, 1.0f, c.Area, {first, second});
        RunSeconds(0.75);
        EXPECT_EQ(first->HurtTimes.size(), 1u) << "area " << c.Area;
        EXPECT_EQ(second->HurtTimes.size(), c.SecondHits) << "area " << c.Area;
        s->Freeze();
    }
}

TEST_F(SoldierStatesTest, AKillIsDroppedByTheNextSwingsHit) {
    ProbeUnit* target = Probe(1, glm::vec3(0.6f, 0, 0));
    SoldierUnit* s = Swinger(10101, 1.0f, 0, {target});
    RunSeconds(0.75);
    EXPECT_TRUE(target->IsDead());
    EXPECT_EQ(StateOf(*s), "SoldierStateAttack");
    RunSeconds(0.5);  // 1.25 s: the second swing began at the dead target
    EXPECT_EQ(s->AttackTarget.size(), 1u);
    EXPECT_EQ(StateOf(*s), "SoldierStateAttack");
    RunSeconds(0.55);  // 1.8 s: its hit dropped the target without damage
    EXPECT_TRUE(s->AttackTarget.empty());
    EXPECT_EQ(target->HurtTimes.size(), 1u);
    EXPECT_EQ(StateOf(*s), "SoldierStateStay");
}

TEST_F(SoldierStatesTest, AContactEndingBeforeTheNextSwingSendsTheSoldierToStay) {
    ProbeUnit* target = Probe(1, glm::vec3(0.6f, 0, 0));
    SoldierUnit* s = Swinger(10101, 1.0f, 0, {target});
    RunSeconds(0.75);
    s->AttackTarget.clear();
    RunSeconds(0.3);  // 1.05 s: the swing found nobody
    EXPECT_EQ(StateOf(*s), "SoldierStateStay");
}

TEST_F(SoldierStatesTest, StoppingMidSwingLandsNoHit) {
    enum class Stop { Freeze, Die, Destroy };
    for (Stop stop : {Stop::Freeze, Stop::Die, Stop::Destroy}) {
        ProbeUnit* target = Probe(10, glm::vec3(0.6f, 0, 0));
        SoldierUnit* s = Swinger(10101, 1.0f, 0, {target});
        RunSeconds(0.5);
        if (stop == Stop::Freeze) s->Freeze();
        if (stop == Stop::Die) s->Die();
        // A soldier taken away by the board or the door mid-swing: its timers must not fire into it.
        if (stop == Stop::Destroy) eng::Destroy(&s->GetGameObject());
        RunSeconds(2.0);
        EXPECT_TRUE(target->HurtTimes.empty()) << static_cast<int>(stop);
    }
}

TEST_F(SoldierStatesTest, NoIntervalMeansOneSwingPerStepWithOneWarning) {
    ProbeUnit* target = Probe(1000, glm::vec3(0.6f, 0, 0));
    SoldierUnit* s = Swinger(10101, 0.0f, 0, {target});
    RunSeconds(1.0);
    // One swing a frame at most: the timers fire once per frame update.
    EXPECT_GT(target->HurtTimes.size(), 20u);
    EXPECT_LE(target->HurtTimes.size(), 61u);
    EXPECT_EQ(Warnings("AtkInterval"), 1);
    s->Freeze();
}

class ShootTest : public SoldierStatesTest {
protected:
    // Times at which arrows set off, relative to mStart. An arrow given back comes again as the same
    // object, so a flight is an arrow flying now that was not flying at the last look.
    std::vector<double> ArrowTimesFor(double pSeconds) {
        std::vector<double> times;
        const double end = eng::Time::GameTime() + pSeconds;
        while (eng::Time::GameTime() < end) {
            RunFrames(1);
            std::set<std::uint64_t> flying;
            for (game::Arrow* a : eng::Runtime::FindObjectsOfType<game::Arrow>()) {
                flying.insert(a->GetInstanceId());
                if (!mFlying.count(a->GetInstanceId())) times.push_back(Since(eng::Time::GameTime()));
            }
            mFlying.swap(flying);
        }
        return times;
    }
    SoldierUnit* Shooter(float pInterval, float pDistance) {
        const int grade = ++mGrade;
        AddAttr({10103, grade, 10, 1, pInterval, AttackType::Far, pDistance});
        SoldierUnit* s = Friend(10103, grade, glm::vec3(0, 0, 0));
        RunSeconds(0.4);
        return s;
    }
    std::set<std::uint64_t> mFlying;
};

TEST_F(ShootTest, ShotRhythmFollowsTheInterval) {
    struct Case {
        float Interval;
        float Speed;
        double FirstArrow;
    } cases[] = {{0.5f, 2.0f, 0.3}, {2.0f, 1.0f, 0.6}};
    AddAttr({10100, 1, 1000});
    Enemy(1, glm::vec3(0, 0, 40));
    for (const Case& c : cases) {
        SoldierUnit* s = Shooter(c.Interval, 0.0f);
        mStart = eng::Time::GameTime();
        s->mFSM.ChangeState<game::SoldierStateShoot>();
        EXPECT_FLOAT_EQ(AnimatorSpeed(*s), c.Speed);
        const std::vector<double> times = ArrowTimesFor(c.FirstArrow + 2 * c.Interval + 0.05);
        ASSERT_EQ(times.size(), 3u) << c.Interval;
        for (size_t k = 0; k < 3; ++k) {
            const double expected = c.FirstArrow + static_cast<double>(k) * c.Interval;
            EXPECT_GE(times[k], expected - (k ? FRAME : 0.0) - 1e-4) << c.Interval << " arrow " << k;
            EXPECT_LE(times[k], expected + (k + 1.5) * FRAME) << c.Interval << " arrow " << k;
        }
        s->Freeze();
    }
}

TEST_F(ShootTest, ReachZeroShootsAtAnyRangeAndAPositiveReachWalks) {
    AddAttr({10100, 1, 1000});
    Enemy(1, glm::vec3(0, 0, 150));
    SoldierUnit* anyRange = Shooter(1.0f, 0.0f);
    anyRange->Active();
    RunFrames(5);
    EXPECT_EQ(StateOf(*anyRange), "SoldierStateShoot");

    AddAttr({10103, 9, 10, 1, 1.0f, AttackType::Far, 5.0f});
    SoldierUnit* shortRange = Friend(10103, 9, glm::vec3(3, 0, 0));
    RunSeconds(0.4);
    shortRange->Active();
    RunFrames(5);
    EXPECT_EQ(StateOf(*shortRange), "SoldierStateRun");
}

TEST_F(ShootTest, AMissingArrowTemplateLogsOnceAndTheShooterGoesOn) {
    KeepOnlyTemplates({"Prefabs/Soldiers/Soldier", game::GroupManager::AvatarPath(10103, 1, 0),
                       game::GroupManager::AvatarPath(10100, 1, 100)});
    AddAttr({10100, 1, 1000});
    Enemy(1, glm::vec3(0, 0, 20));
    SoldierUnit* s = Shooter(0.5f, 0.0f);
    s->Active();
    RunSeconds(2.0);
    EXPECT_EQ(StateOf(*s), "SoldierStateShoot");
    EXPECT_TRUE(eng::Runtime::FindObjectsOfType<game::Arrow>().empty());
    int errors = 0;
    for (const auto& line : eng::Log::Captured())
        if (line.Level == eng::LogLevel::Error && line.Text.find("Arrow10103_1") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace battletest
