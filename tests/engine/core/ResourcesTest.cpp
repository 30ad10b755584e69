/*
 * Tests the two things the resource store hands out, object templates and JSON data assets, and
 * the class names derived from types. A template is a registered function that fills in a root
 * object, and Instantiate makes a separate object tree on each call. Templates and the asset
 * directory are static state, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"
#include "support/EngineTest.h"

namespace sample::services {
template <typename T>
class Holder : public eng::Component {};
class TimerManager : public eng::Component {};
}  // namespace sample::services

namespace {

class Counter : public eng::Component {
public:
    int mValue = 0;
};

class ResourcesTest : public testsupport::EngineTest {
protected:
    // The store is cleaned before the base fixture's own teardown, so the next test starts without
    // these templates and with the default directory.
    void TearDown() override {
        eng::Resources::ClearTemplates();
        eng::Resources::SetAssetDirectory("assets");
        EngineTest::TearDown();
    }
};

TEST_F(ResourcesTest, TemplatesBuildIndependentCopiesAndUnknownPathsAreEmpty) {
    // The builder only adds to the root it is given; the root's name comes from the last part of
    // the path, which is why the copy below is called Soldier.
    eng::Resources::RegisterTemplate("Prefabs/Soldiers/Soldier", [](eng::GameObject& pRoot) {
        pRoot.AddComponent<Counter>();
        eng::GameObject::Create("AvatarTrans", &pRoot.GetTransform());
    });
    const auto soldier = eng::Resources::LoadTemplate("Prefabs/Soldiers/Soldier");
    ASSERT_TRUE(soldier);
    EXPECT_EQ(eng::Resources::LoadTemplate("Prefabs/Soldiers/Nobody"), nullptr);
    EXPECT_FALSE(eng::Resources::HasTemplate("Prefabs/Soldiers/Nobody"));

    eng::GameObject& parent = *eng::GameObject::Create("parent");
    eng::Ref<eng::GameObject> a = eng::Instantiate(*soldier, &parent.GetTransform());
    eng::Ref<eng::GameObject> b = eng::Instantiate(*soldier, glm::vec3(1, 2, 3), eng::EulerToQuat({0, 90, 0}));
    EXPECT_EQ(a->GetName(), "Soldier");
    EXPECT_EQ(a->GetTransform().GetParent(), &parent.GetTransform());
    EXPECT_NE(a->GetTransform().Find("AvatarTrans"), nullptr);
    EXPECT_EQ(b->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    // Writing to one copy and reading the other shows that components are not shared between
    // instances.
    a->GetComponent<Counter>()->mValue = 5;
    EXPECT_EQ(b->GetComponent<Counter>()->mValue, 0);
    EXPECT_NE(a->GetTransform().Find("AvatarTrans"), b->GetTransform().Find("AvatarTrans"));
}

TEST_F(ResourcesTest, DataAssetsLoadByClassNameAndFailuresNameTheFile) {
    const std::string dir = TempDir();
    std::ofstream(dir + "/GameConfig.json") << R"({"levels": [1, 2]})";
    // The raw string ends at its closing parenthesis, so the file holds a list and an object that
    // are never closed, and parsing must fail.
    std::ofstream(dir + "/Broken.json") << R"({"levels": [1, 2)";
    eng::Resources::SetAssetDirectory(dir);

    const auto good = eng::Resources::LoadAssetJson("GameConfig");
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)["levels"].size(), 2u);
    for (const char* name : {"Broken", "Missing"}) {
        SCOPED_TRACE(name);
        // Without this, an error captured before this load could satisfy the check below.
        eng::Log::ClearCaptured();
        EXPECT_FALSE(eng::Resources::LoadAssetJson(name));
        EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, dir + "/" + name + ".json"));
    }
}

TEST(TypeNameTest, ClassNamesDropNamespacesAndTemplateArguments) {
    EXPECT_EQ(eng::TypeName<sample::services::TimerManager>(), "TimerManager");
    EXPECT_EQ(eng::TypeName<sample::services::Holder<int>>(), "Holder");
    sample::services::TimerManager timers;
    // Asked through the base class, the name must still be that of the actual object, so it can't
    // come from the static type.
    const eng::Component& asBase = timers;
    EXPECT_EQ(asBase.ClassName(), "TimerManager");
}

}  // namespace
