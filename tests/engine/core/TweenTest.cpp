/*
 * Plays tweens and sequences on real transforms through frames of fixed length, then compares
 * positions, callbacks and handle states with values worked out by hand. The usual path is to make
 * an object, attach a tween, play some seconds and check; the seconds become whole frames, so a
 * check falls at a known point of the tween. Callbacks write names into a shared log, which is
 * emptied before each fixture test. The easing curves are checked apart, without any frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "CallLog.h"
#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/TweenPlayer.h"
#include "support/EngineTest.h"

namespace {

using coretest::Calls;
using coretest::Note;
using Strings = std::vector<std::string>;

// Frames of 1/50 s make tween times land on whole frames.
constexpr float STEP = 0.02f;

class TweenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }
    static eng::Transform& MakeObject(const std::string& pName = "o") {
        return eng::GameObject::Create(pName)->GetTransform();
    }
    // Rounds instead of truncating: a quotient such as 0.24 / 0.02 can fall just below 12 in
    // floats, and a cast alone would then run 11 frames and put later checks a frame early.
    static void Play(float pSeconds) { RunFrames(static_cast<int>(std::lround(pSeconds / STEP)), STEP); }
};

TEST(EaseTest, CurvesMatchTheirFormulas) {
    struct Case {
        eng::Ease Ease;
        float T;
        float Expected;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {eng::Ease::Linear, 0.25f, 0.25f},     {eng::Ease::InQuad, 0.5f, 0.25f},
        {eng::Ease::OutQuad, 0.5f, 0.75f},     {eng::Ease::InOutQuad, 0.25f, 0.125f},
        {eng::Ease::InOutQuad, 0.75f, 0.875f}, {eng::Ease::InSine, 0.5f, 1.0f - s},
        {eng::Ease::OutSine, 0.5f, s},         {eng::Ease::InOutSine, 0.5f, 0.5f},
        {eng::Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Ease));
        EXPECT_NEAR(eng::EaseEvaluate(c.Ease, c.T), c.Expected, 1e-5f);
        // The ends are compared exactly, since a tween must land on its target. The bare out-expo
        // formula gives 1 - 2^-10 at t = 1, so that curve needs its end handled apart.
        EXPECT_EQ(eng::EaseEvaluate(c.Ease, 0.0f), 0.0f);
        EXPECT_EQ(eng::EaseEvaluate(c.Ease, 1.0f), 1.0f);
    }
    EXPECT_EQ(eng::DEFAULT_EASE, eng::Ease::OutQuad);
}

// The start value is read when the tween starts (after its delay, from the frame after it was made),
// the default easing is out-quad and the end value is reached exactly, with one completion.
TEST_F(TweenTest, StartsFromTheValueAtItsStartAndCompletesOnce) {
    eng::Transform& t = MakeObject();
    int completions = 0;
    eng::Tween tween = eng::Tween::Move(t, {10, 0, 0}, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completions; });
    Play(0.2f);
    EXPECT_EQ(t.GetPosition(), glm::vec3(0.0f)) << "nothing moves during the delay";
    t.SetPosition({6, 0, 0});
    Play(0.3f + 0.5f);
    // One second has passed in all: 0.5 of delay and 0.5 of the move. Out-quad at 0.5 is 0.75, so
    // x is 6 + 4 * 0.75 = 9; a start read when the tween was made would give 7.5.
    EXPECT_NEAR(t.GetPosition().x, 6.0f + 4.0f * 0.75f, 1e-3f);
    EXPECT_TRUE(tween.IsActive());
    Play(1.0f);
    EXPECT_EQ(t.GetPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween.IsComplete());
    tween.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(eng::TweenPlayer::ActiveCount(), 0u);
}

// Makes a tween in the middle of a frame and moves the object straight after. The frame check
// limits it to one tween; without it each Update would add another and reset the position.
class Mover : public eng::Component {
public:
    void Update() override {
        if (eng::Time::FrameCount() == 1) {
            eng::Tween::LocalMove(GetTransform(), {1, 0, 0}, 0.1f).SetEase(eng::Ease::Linear);
            GetTransform().SetLocalPosition({-1, 0, 0});  // after the tween was made, in the same frame
        }
    }
};

TEST_F(TweenTest, ATweenMadeDuringAFramePlaysFromTheNextOne) {
    eng::Transform& t = MakeObject();
    t.GetGameObject().AddComponent<Mover>();
    RunFrames(1, STEP);
    EXPECT_EQ(t.GetLocalPosition().x, -1.0f);
    RunFrames(1, STEP);
    // The start is -1, read on this second frame, so the way to 1 is 2 long; one frame of 0.02 out
    // of 0.1 covers 0.2 of it, giving -0.6.
    EXPECT_NEAR(t.GetLocalPosition().x, -1.0f + 2.0f * 0.2f, 1e-5f);
}

TEST_F(TweenTest, EveryKindOfTweenReachesItsTarget) {
    eng::Transform& parent = MakeObject("parent");
    parent.SetPosition({0, 5, 0});
    eng::Transform& t = eng::GameObject::Create("child", &parent)->GetTransform();
    float value = 2.0f;
    glm::vec3 colour(0.0f);
    eng::Tween::Move(t, {1, 2, 3}, 0.2f);
    eng::Tween::Scale(t, 3.0f, 0.2f);
    eng::Tween::To([&] { return value; }, [&](float v) { value = v; }, -4.0f, 0.2f);
    eng::Tween::To([&] { return colour; }, [&](const glm::vec3& v) { colour = v; }, glm::vec3(1, 0.5f, 0), 0.2f);
    eng::Transform& local = MakeObject("local");
    eng::Tween::LocalMove(local, {0, 0, 7}, 0.2f);
    // The delay equals the length of the move above, so the two do not write the position at the
    // same time, and z keeps its 7 while y goes to 2.
    eng::Tween::MoveY(local, 2.0f, 0.1f).SetDelay(0.2f);
    Play(0.4f);
    EXPECT_NEAR(glm::distance(t.GetPosition(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_EQ(t.GetLocalScale(), glm::vec3(3.0f));
    EXPECT_EQ(value, -4.0f);
    EXPECT_EQ(colour, glm::vec3(1, 0.5f, 0));
    EXPECT_EQ(local.GetLocalPosition(), glm::vec3(0, 2, 7));
}

// From yaw 350 to yaw 10 the short way passes through 0, not 180.
TEST_F(TweenTest, RotationTakesTheShortestPath) {
    for (const bool world : {false, true}) {
        SCOPED_TRACE(world ? "world" : "local");
        eng::Transform& t = MakeObject();
        t.SetLocalEulerAngles({0, 350, 0});
        (world ? eng::Tween::Rotate(t, {0, 10, 0}, 0.2f) : eng::Tween::LocalRotate(t, {0, 10, 0}, 0.2f))
            .SetEase(eng::Ease::Linear);
        Play(0.1f);
        // q and -q are the same rotation, hence the absolute value. Half of the 20 degree turn is
        // yaw 0, where the dot product is 1; the long way round would stand at 180 and give 0.
        EXPECT_NEAR(std::fabs(glm::dot(t.GetLocalRotation(), eng::EulerToQuat({0, 0, 0}))), 1.0f, 1e-4f);
        Play(0.1f);
        EXPECT_NEAR(std::fabs(glm::dot(t.GetLocalRotation(), eng::EulerToQuat({0, 10, 0}))), 1.0f, 1e-5f);
    }
}

TEST_F(TweenTest, SequencePlaysItsPartsInOrderAndCompletesOnce) {
    eng::Transform& t = MakeObject();
    int completions = 0;
    eng::Sequence seq = eng::Sequence::Create();
    seq.Append(eng::Tween::LocalMove(t, {1, 0, 0}, 0.2f).SetEase(eng::Ease::Linear).OnComplete([] { Note("move"); }))
        .Join(eng::Tween::Scale(t, 2.0f, 0.2f))
        .AppendInterval(0.1f)
        .AppendCallback([] { Note("callback"); })
        .Append(eng::Tween::LocalMove(t, {1, 4, 0}, 0.2f).SetEase(eng::Ease::Linear))
        .OnComplete([&] { ++completions; });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    Play(0.1f);
    EXPECT_NEAR(t.GetLocalPosition().x, 0.5f, 1e-5f);
    Play(0.24f);
    EXPECT_EQ(Calls(), (Strings{"move", "callback"}));
    Play(0.06f);
    // At 0.4 s the second move is half done. Had its start been read while the sequence was built,
    // x would be 0.5 here instead of 1.
    EXPECT_NEAR(glm::distance(t.GetLocalPosition(), glm::vec3(1, 2, 0)), 0.0f, 1e-4f)
        << "the second move starts from where the first ended";
    Play(0.5f);
    EXPECT_EQ(t.GetLocalPosition(), glm::vec3(1, 4, 0));
    EXPECT_EQ(t.GetLocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Calls().size(), 2u);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    eng::Transform& a = MakeObject("a");
    eng::Transform& b = MakeObject("b");
    eng::Transform& c = MakeObject("c");
    eng::Tween::Move(a, {1, 0, 0}, 1.0f).OnComplete([] { Note("a completed"); });
    eng::Tween::Scale(a, 2.0f, 1.0f);
    eng::Tween::Move(b, {1, 0, 0}, 1.0f);
    eng::Sequence::Create().Append(eng::Tween::Move(c, {0, 1, 0}, 1.0f)).OnComplete([] { Note("c completed"); });
    Play(0.1f);
    const glm::vec3 aHeld = a.GetPosition();
    EXPECT_EQ(eng::Tween::Kill(a), 2);
    // This tween sits inside a sequence, which counts as one; completing it also fires the
    // sequence's own callback. The target can be named by its game object as well as by its
    // transform.
    EXPECT_EQ(eng::Tween::Kill(c.GetGameObject(), true), 1);
    EXPECT_EQ(c.GetPosition(), glm::vec3(0, 1, 0)) << "killed with completion: jumps to the end";
    Play(0.5f);
    EXPECT_EQ(a.GetPosition(), aHeld);
    EXPECT_GT(b.GetPosition().x, aHeld.x);
    EXPECT_EQ(Calls(), (Strings{"c completed"}));
    EXPECT_EQ(eng::Tween::Kill(a), 0);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectStopsSilently) {
    eng::Ref<eng::GameObject> go = eng::GameObject::Create("doomed");
    eng::Transform& child = eng::GameObject::Create("child", &go->GetTransform())->GetTransform();
    eng::Tween tween = eng::Tween::Move(go->GetTransform(), {5, 0, 0}, 0.5f).OnComplete([] { Note("completed"); });
    eng::Tween::Scale(child, 2.0f, 0.5f).OnComplete([] { Note("child completed"); });
    eng::Sequence::Create().Append(eng::Tween::LocalMove(child, {1, 1, 1}, 0.5f)).OnComplete([] { Note("seq"); });
    Play(0.1f);
    eng::Destroy(go);
    Play(1.0f);  // the freed transforms must not be touched (the sanitizers watch)
    // Neither active nor complete: the handle tells a dropped tween from a finished one. The child
    // went with its parent, so its tween and the sequence are dropped too.
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsComplete());
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(eng::TweenPlayer::ActiveCount(), 0u);
}

}  // namespace
