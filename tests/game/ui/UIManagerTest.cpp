/*
 * Checks how a panel stack orders its panels and hands focus between them. Small templated panels
 * append their open, close and focus callbacks to gCalls, the log shared by the whole file, which
 * SetUp empties before each test. The tests read that log for the order of callbacks and Stack()
 * for the order of panels, bottom first.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "game/ui/UIManager.h"

namespace {

std::vector<std::string> gCalls;

template <int N>
class PanelN : public game::BasePanel {
public:
    void OnOpen() override { gCalls.push_back(Name() + ".open"); }
    void OnClose() override { gCalls.push_back(Name() + ".close"); }
    void OnFocus(bool pFocus) override { gCalls.push_back(Name() + (pFocus ? ".focus" : ".blur")); }
    static std::string Name() { return std::string("P") + std::to_string(N); }
};
using PanelA = PanelN<1>;
using PanelB = PanelN<2>;
using PanelC = PanelN<3>;
using PanelMissing = PanelN<4>;

class UIManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gCalls.clear();
        eng::Runtime::BeginConstruction();
        auto canvas = eng::GameObject::Create("Canvas");
        mManager = canvas->AddComponent<game::UIManager>();
        AddPanel<PanelA>(*canvas);
        AddPanel<PanelB>(*canvas);
        AddPanel<PanelC>(*canvas);
        eng::Runtime::EndConstruction();
    }
    template <typename T>
    void AddPanel(eng::GameObject& pCanvas) {
        // The object takes the panel's own name, so names from Stack() match the prefixes in
        // gCalls.
        auto go = eng::GameObject::Create(T::Name(), &pCanvas.GetTransform());
        go->template AddComponent<T>();
        go->SetActive(false);
    }
    std::vector<std::string> Stack() const {
        std::vector<std::string> out;
        for (game::BasePanel* p : mManager->OpenedPanels()) out.push_back(p->GetGameObject().GetName());
        return out;
    }
    game::UIManager* mManager = nullptr;
};

TEST_F(UIManagerTest, OpeningOverAPanelTakesItsFocusAndReopeningMovesToTop) {
    EXPECT_FALSE(mManager->IsUICovered());
    mManager->OpenUI<PanelA>();
    mManager->OpenUI<PanelB>();
    EXPECT_TRUE(mManager->GetUI<PanelB>()->IsOpened());
    // The new panel opens before the one below is blurred, and a panel opened on an empty stack
    // gets no focus call.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"P1.open", "P2.open", "P1.blur"}));
    mManager->OpenUI<PanelA>();
    // Reopening moves the existing entry from [P1, P2] to the end and adds no second one.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"P2", "P1"}));
    EXPECT_TRUE(mManager->IsUICovered());
}

TEST_F(UIManagerTest, ClosingTheTopFocusesTheNewTopButClosingBelowDoesNot) {
    mManager->OpenUI<PanelA>();
    mManager->OpenUI<PanelB>();
    mManager->OpenUI<PanelC>();
    gCalls.clear();
    mManager->CloseUI<PanelB>();
    // P3 is still on top of [P1, P3], so no focus changes.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"P2.close"}));
    mManager->CloseUI<PanelC>();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"P2.close", "P3.close", "P1.focus"}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"P1"}));
    EXPECT_FALSE(mManager->GetUI<PanelC>()->IsOpened());
}

TEST_F(UIManagerTest, APanelThatClosesItselfStaysInTheStack) {
    // Close() on the panel itself bypasses CloseUI, which is what removes the stack entry.
    mManager->OpenUI<PanelA>()->Close();
    EXPECT_FALSE(mManager->GetUI<PanelA>()->IsOpened());
    EXPECT_TRUE(mManager->IsUICovered());
}

TEST_F(UIManagerTest, AMissingPanelStaysMissingEvenWhenAddedLater) {
    // This failed lookup has to come first: its result is remembered, so the panel added next is
    // not found.
    EXPECT_EQ(mManager->GetUI<PanelMissing>(), nullptr);
    AddPanel<PanelMissing>(mManager->GetGameObject());
    EXPECT_EQ(mManager->GetUI<PanelMissing>(), nullptr);
    EXPECT_EQ(mManager->OpenUI<PanelMissing>(), nullptr);
    EXPECT_FALSE(mManager->IsUICovered());
}

}  // namespace
