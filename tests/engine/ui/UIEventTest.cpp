/*
 * Tests that callbacks tied to an owner fall silent once that owner is destroyed, whether they are
 * bound functions or listeners of a button's event. Listeners append their names to the global
 * gHeard, so its contents show both who was called and in which order. Owners are destroyed
 * between calls and also in the middle of one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/core/Bind.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"

namespace {

std::vector<std::string> gHeard;

class Listener : public eng::Component {
public:
    std::string mName;
    void Hear() { gHeard.push_back(mName); }
    void HearValue(int pValue) { gHeard.push_back(mName + "=" + std::to_string(pValue)); }
};

// Records itself before destroying the victim, so its own entry comes first. mVictim has to be set
// before the event fires.
class Killer : public Listener {
public:
    eng::GameObject* mVictim = nullptr;
    void HearAndKill() {
        Hear();
        eng::Destroy(mVictim);
    }
};

Listener& MakeListener(const std::string& pName) {
    Listener* l = eng::GameObject::Create(pName)->AddComponent<Listener>();
    l->mName = pName;
    return *l;
}

class UIEventTest : public UITest {
protected:
    // gHeard is global and would otherwise carry entries over from the test before.
    void SetUp() override {
        UITest::SetUp();
        gHeard.clear();
    }
};

TEST_F(UIEventTest, BoundCallbacksStopWhenTheirOwnerIsDestroyed) {
    Listener& a = MakeListener("a");
    std::function<void()> plain = eng::Bind(&a, &Listener::Hear);
    std::function<void(int)> valued = eng::Bind(&a, &Listener::HearValue);
    plain();
    valued(7);
    eng::Destroy(&a.GetGameObject());
    plain();  // switched off already, freed at the end of the frame
    // Running the frame frees the owner, so the next call checks a bound function whose object no
    // longer exists, not just one that is switched off.
    eng::Runtime::Frame(0.02f);
    valued(8);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"a", "a=7"}));
}

// A listener that destroys another owner during the same Invoke: the walk is over a copy, so only
// the owner check keeps the dead listener from being called.
TEST_F(UIEventTest, OwnedListenersAreSkippedFromTheMomentTheirOwnerDies) {
    eng::Button* button = eng::GameObject::Create("Button")->AddComponent<eng::Button>();
    Killer* killer = eng::GameObject::Create("killer")->AddComponent<Killer>();
    killer->mName = "killer";
    Listener& victim = MakeListener("victim");
    killer->mVictim = &victim.GetGameObject();
    button->AddListener([] { gHeard.push_back("plain"); });
    button->AddListener(killer, &Killer::HearAndKill);
    button->AddListener(&victim, &Listener::Hear);
    // A lambda has no object of its own to watch, so the owner is passed separately.
    button->OnClick().AddListener(victim.GetGameObject(), [] { gHeard.push_back("victim's lambda"); });
    // A member of a base class binds to the derived owner.
    button->AddListener(killer, &Listener::Hear);
    EXPECT_EQ(button->OnClick().ListenerCount(), 5u);

    ASSERT_TRUE(button->Click());
    // Of the five listeners, plain and the killer run, the victim's two are skipped, and the
    // killer's second entry still runs after them.
    EXPECT_EQ(gHeard, (std::vector<std::string>{"plain", "killer", "killer"}));
    EXPECT_EQ(button->OnClick().ListenerCount(), 3u);

    eng::Destroy(&killer->GetGameObject());
    eng::Runtime::Frame(0.02f);
    gHeard.clear();
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(gHeard, (std::vector<std::string>{"plain"}));
    // Both killer entries went with their owner; the plain lambda has none and stays.
    EXPECT_EQ(button->OnClick().ListenerCount(), 1u);
}

TEST_F(UIEventTest, ValuedEventsBindMembersAndRemoveByIdStillWorks) {
    eng::UIEvent<int> event;
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    event.AddListener(&a, &Listener::HearValue);
    const int id = event.AddListener(&b, &Listener::HearValue);
    event.Invoke(1);
    event.RemoveListener(id);
    event.Invoke(2);
    // Removing b's id leaves a's listener in place, so the second Invoke reaches a alone.
    EXPECT_EQ(gHeard, (std::vector<std::string>{"a=1", "b=1", "a=2"}));
}

}  // namespace
