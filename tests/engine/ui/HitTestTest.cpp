#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using eng::GameObject;

namespace {

std::vector<std::string> Names(const std::vector<eng::RaycastResult>& pHits) {
    std::vector<std::string> out;
    for (const auto& h : pHits) out.push_back(h.Object ? h.Object->GetName() : "?");
    return out;
}

}  // namespace

TEST_F(UITest, RaycastReturnsOverlappingElementsTopmostFirstOnTheInterfaceLayer) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeImage("Panel", canvas, 0, 0, 1080, 1920);
    MakeImage("Back", panel, 100, 100, 400, 400);
    GameObject& front = MakeImage("Front", panel, 300, 300, 400, 400);
    MakeImage("Badge", front, 0, 0, 50, 50);  // a child is drawn above its parent
    GameObject& label = *GameObject::Create("Label", &front.GetTransform());
    label.AddComponent<eng::UIRect>()->Stretch();
    label.AddComponent<eng::Text>();  // texts do not catch the pointer

    const auto hits = eng::EventSystem::RaycastAll({320, 320});
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Badge", "Front", "Back", "Panel"}));
    for (const auto& h : hits) EXPECT_EQ(h.Layer, eng::EventSystem::UI_LAYER);
    EXPECT_EQ(Names(eng::EventSystem::RaycastAll({1000, 1800})), std::vector<std::string>{"Panel"});

    // A canvas sorted above wins whatever the creation order.
    GameObject& top = MakeCanvas(10);
    MakeImage("Popup", top, 0, 0, 1080, 1920);
    GameObject& below = MakeCanvas(-1);
    MakeImage("Far", below, 0, 0, 1080, 1920);
    EXPECT_EQ(Names(eng::EventSystem::RaycastAll({320, 320})),
              (std::vector<std::string>{"Popup", "Badge", "Front", "Back", "Panel", "Far"}));

    top.SetActive(false);
    below.SetActive(false);
    panel.SetActive(false);
    EXPECT_TRUE(eng::EventSystem::RaycastAll({320, 320}).empty());
}

TEST_F(UITest, PointerClickReachesTheTopmostButtonOnlyWhenPressedAndReleasedOnIt) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeImage("Panel", canvas, 0, 0, 1080, 1920);
    GameObject& under = MakeImage("Under", panel, 0, 0, 500, 500);
    GameObject& over = MakeImage("Over", panel, 200, 200, 500, 500);
    int underClicks = 0, overClicks = 0;
    under.AddComponent<eng::Button>()->AddListener([&] { ++underClicks; });
    auto* overButton = over.AddComponent<eng::Button>();
    overButton->AddListener([&] { ++overClicks; });
    MakeImage("Icon", over, 10, 10, 40, 40);  // a picture on the button

    Tap({300, 300});
    Tap({100, 100});
    Tap({215, 215});  // on the icon: the button above it takes the click
    EXPECT_EQ(overClicks, 2);
    EXPECT_EQ(underClicks, 1);

    eng::EventSystem::PointerPress({300, 300});
    eng::EventSystem::PointerRelease({900, 1500});  // released elsewhere: no click
    EXPECT_EQ(overClicks, 2);

    overButton->mInteractable = false;
    Tap({300, 300});
    EXPECT_FALSE(overButton->Click());
    EXPECT_EQ(overClicks, 2);
    EXPECT_EQ(underClicks, 1) << "a non-interactable button still covers what is under it";

    overButton->mInteractable = true;
    panel.SetActive(false);  // switched-off panels take no input, from the pointer or code
    Tap({300, 300});
    EXPECT_FALSE(overButton->Click());
    EXPECT_EQ(overClicks, 2);
}

TEST_F(UITest, PointerOverInterfaceNeedsAnEventSystemAndATopmostInterfaceHit) {
    EXPECT_EQ(eng::EventSystem::Current(), nullptr);
    GameObject& canvas = MakeCanvas();
    ASSERT_NE(eng::EventSystem::Current(), nullptr) << "a canvas brings an event system";
    MakeImage("Bar", canvas, 0, 0, 1080, 200);
    eng::EventSystem::PointerMove({500, 100});
    EXPECT_TRUE(eng::EventSystem::IsPointerOverUI());
    eng::EventSystem::PointerMove({500, 1000});
    EXPECT_FALSE(eng::EventSystem::IsPointerOverUI());
}
