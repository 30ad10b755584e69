/*
 * Feeds bad arguments to layer, collision and parenting calls and checks how the broken contract
 * is reported, then makes valid calls and expects no error line. Each table row holds a misuse,
 * the text it must write and a function that makes the call and judges the state left behind. One
 * loop runs the rows, and the build's STOPS constant decides whether it expects the process to die
 * or the call to be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Contract.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/EngineTest.h"

namespace {

class ContractTest : public testsupport::EngineTest {};

// A misuse of an entry point, and whether the state after it shows the call refused.
struct Misuse {
    const char* Name;
    const char* Line;  // part of the line the broken contract writes
    std::function<bool()> Run;
};

// Counts every error line captured since the log was last cleared, so a count for one call needs a
// clear before it.
int ErrorLines() {
    const auto& lines = eng::Log::Captured();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](const eng::LogLine& pLine) { return pLine.Level == eng::LogLevel::Error; }));
}

// Debug and sanitizer builds stop at the misuse; release builds write one line and refuse the call.
TEST_F(ContractTest, MisusedEntryPointsStopTheProgramOrRefuseWithOneLine) {
    // This style starts the test program anew for each death check instead of carrying on in a
    // bare fork, which is unreliable once other threads run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Misuse cases[] = {
        {"layer above the range", "SetLayer: layer 32 is outside 0..31",
         [] {
             eng::Ref<eng::GameObject> go = eng::GameObject::Create("go");
             // 7 tells a refusal apart from a fall back to layer 0, which is also what 32 masked
             // to five bits would give.
             go->SetLayer(7);
             go->SetLayer(32);
             return go->GetLayer() == 7;
         }},
        {"negative layer", "SetLayer: layer -1 is outside 0..31",
         [] {
             eng::Ref<eng::GameObject> go = eng::GameObject::Create("go");
             go->SetLayer(-1);
             return go->GetLayer() == 0;
         }},
        {"collision rule for a layer out of range", "SetLayerCollision: layers -1 and 3 must be in 0..31",
         [] {
             eng::PhysicsWorld& world = eng::PhysicsWorld::Instance();
             // -1 & 31 is 31, so an unchecked mask would switch off the rule between layers 31 and
             // 3.
             world.SetLayerCollision(-1, 3, false);
             // The layer a masked index would alias keeps its rule.
             return world.GetLayerCollision(31, 3);
         }},
        {"collision question for a layer out of range", "GetLayerCollision: layers 0 and 32 must be in 0..31",
         [] { return !eng::PhysicsWorld::Instance().GetLayerCollision(0, 32); }},
        {"parent under its own child", "SetParent: top would be its own ancestor",
         [] {
             eng::Transform& top = eng::GameObject::Create("top")->GetTransform();
             eng::Transform& child = eng::GameObject::Create("child", &top)->GetTransform();
             // Accepting this would close a loop from top to child and back, and a walk up the
             // parents would not end.
             top.SetParent(&child);
             return top.GetParent() == nullptr && child.GetParent() == &top;
         }},
        {"parent of itself", "SetParent: self would be its own ancestor",
         [] {
             eng::Transform& self = eng::GameObject::Create("self")->GetTransform();
             self.SetParent(&self);
             return self.GetParent() == nullptr;
         }},
    };
    for (const Misuse& c : cases) {
        SCOPED_TRACE(c.Name);
        if constexpr (eng::contract::STOPS) {
            // The call runs in a child process, so its result and its changes are lost here; the
            // text is matched as a regular expression against the child's error output.
            EXPECT_DEATH(c.Run(), c.Line);
        } else {
            eng::Log::ClearCaptured();
            EXPECT_TRUE(c.Run());
            EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, c.Line));
            EXPECT_EQ(ErrorLines(), 1);
        }
    }
}

TEST_F(ContractTest, UsesWithinTheContractWriteNothing) {
    eng::Ref<eng::GameObject> go = eng::GameObject::Create("go");
    go->SetLayer(31);
    go->SetLayer(0);
    eng::PhysicsWorld::Instance().SetLayerCollision(0, 31, false);
    // The rule was set as (0, 31) and is read as (31, 0): the order of the two layers does not
    // matter.
    EXPECT_FALSE(eng::PhysicsWorld::Instance().GetLayerCollision(31, 0));
    eng::Transform& other = eng::GameObject::Create("other")->GetTransform();
    go->GetTransform().SetParent(&other);
    go->GetTransform().SetParent(&other);  // the same parent again is no misuse
    go->GetTransform().SetParent(nullptr);
    EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
