#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "support/EngineTest.h"

namespace {

std::vector<std::string> gCalls;

class Recorder : public eng::Component {
public:
    std::string mTag = "r";
    void Awake() override { gCalls.push_back(mTag + ".Awake"); }
    void OnEnable() override { gCalls.push_back(mTag + ".OnEnable"); }
    void Start() override { gCalls.push_back(mTag + ".Start"); }
    void Update() override { gCalls.push_back(mTag + ".Update"); }
    void LateUpdate() override { gCalls.push_back(mTag + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(mTag + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(mTag + ".OnDestroy"); }
};

class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gCalls.clear();
    }
};

TEST_F(LifecycleTest, OrderFromAddToDestroy) {
    eng::Ref<eng::GameObject> go = eng::GameObject::Create("A");
    go->AddComponent<Recorder>();
    RunFrames(1);
    eng::Ref<Recorder> rec(go->GetComponent<Recorder>());
    eng::Destroy(go);
    EXPECT_FALSE(go);
    EXPECT_FALSE(rec);
    RunFrames(1);
    const std::vector<std::string> expected{"r.Awake",      "r.OnEnable",  "r.Start", "r.Update",
                                            "r.LateUpdate", "r.OnDisable", "r.OnDestroy"};
    EXPECT_EQ(gCalls, expected);
    EXPECT_EQ(eng::Runtime::ObjectCount(), 0u);
}

}  // namespace
