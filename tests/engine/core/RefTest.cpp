#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "support/EngineTest.h"

namespace {

using eng::GameObject;
using eng::Ref;

class Marker : public eng::Component {};

class RefTest : public testsupport::EngineTest {
protected:
    static Ref<GameObject> Dead(const char* pName) {
        Ref<GameObject> made = GameObject::Create(pName);
        eng::Runtime::Destroy(made.Get());
        return made;
    }
};

// Whatever the mix of live, dead and empty handles and pointers, a comparison answers as the
// comparison of what Get() gives would.
TEST_F(RefTest, ComparisonsOfHandlesAndPointersAgreeAboutDeadTargets) {
    Ref<GameObject> a = GameObject::Create("a");
    Ref<GameObject> dead = Dead("dead");
    const std::vector<Ref<GameObject>> handles = {a, Ref<GameObject>(a.Get()), GameObject::Create("b"), dead,
                                                  Dead("dead2"), Ref<GameObject>()};
    const std::vector<GameObject*> pointers = {a.Get(), handles[2].Get(), dead.Raw(), nullptr};
    for (size_t i = 0; i < handles.size(); ++i) {
        for (size_t j = 0; j < handles.size(); ++j)
            EXPECT_EQ(handles[i] == handles[j], handles[i].Get() == handles[j].Get()) << i << " vs handle " << j;
        for (size_t j = 0; j < pointers.size(); ++j)
            EXPECT_EQ(handles[i] == pointers[j], handles[i].Get() == pointers[j]) << i << " vs pointer " << j;
        EXPECT_EQ(handles[i] == nullptr, handles[i].Get() == nullptr) << i;
    }
    EXPECT_FALSE(dead == dead.Raw());  // the address it held is no longer its object's

    // Handles of different classes to one component name the same object.
    Marker* marker = GameObject::Create("m")->AddComponent<Marker>();
    EXPECT_TRUE(Ref<eng::Component>(marker) == Ref<Marker>(marker));
    EXPECT_FALSE(Ref<eng::Component>(marker) == Ref<Marker>(GameObject::Create("n")->AddComponent<Marker>()));
}

// A freed object's address is often handed to the next object made: the old handle must not take
// the newcomer for its own.
TEST_F(RefTest, AHandleToAFreedObjectNeverNamesTheObjectMadeInItsPlace) {
    Ref<GameObject> old = GameObject::Create("old");
    eng::Runtime::Destroy(old.Get());
    RunFrames(1);
    for (int i = 0; i < 8; ++i) {
        Ref<GameObject> made = GameObject::Create("new");
        EXPECT_FALSE(old == made);
        EXPECT_FALSE(old == made.Get());
        if (made.Raw() == old.Raw()) break;
    }
}

// Reading through a handle that is not alive stops the program in every build: there is no object
// to go on with, and a null read would crash somewhere less telling.
TEST_F(RefTest, ReadingThroughADeadOrEmptyHandleStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ref<GameObject> dead = Dead("dead");
    EXPECT_DEATH((void)dead->GetName(), "handle whose object is gone");
    EXPECT_DEATH((void)(*dead).GetName(), "handle whose object is gone");
    Ref<GameObject> empty;
    EXPECT_DEATH((void)empty->GetName(), "empty handle");
    Ref<GameObject> alive = GameObject::Create("alive");
    EXPECT_EQ(alive->GetName(), "alive");
}

}  // namespace
