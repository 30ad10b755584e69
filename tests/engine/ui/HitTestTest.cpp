/*
 * Exercises how a pointer position becomes a list of interface hits, and how that list decides
 * clicks and the pointer-over-interface answer. Each test builds canvases and images with the
 * UITest helpers, then feeds canvas coordinates to the static EventSystem calls. The last test
 * varies the screen size and checks that canvas size, layout and raycasts still agree with each
 * other.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/device/Device.h"

using eng::GameObject;

namespace {

// Keeps the order of the hits, which is what the raycast tests compare. A hit without an object
// shows up as "?" instead of being dereferenced.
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

    // The point lies in Back (100..500), Front (300..700) and Badge (300..350 on both axes). The
    // label is stretched over Front as well, yet must be missing from the list.
    const auto hits = eng::EventSystem::RaycastAll({320, 320});
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Badge", "Front", "Back", "Panel"}));
    for (const auto& h : hits) EXPECT_EQ(h.Layer, eng::EventSystem::UI_LAYER);
    EXPECT_EQ(Names(eng::EventSystem::RaycastAll({1000, 1800})), std::vector<std::string>{"Panel"});

    // A canvas sorted above wins whatever the creation order.
    GameObject& top = MakeCanvas(10);
    // Popup was created after the first canvas and Far after Popup, but the sorting orders 10, 0
    // and -1 decide: Popup comes first and Far last, around the unchanged order within the first
    // canvas.
    MakeImage("Popup", top, 0, 0, 1080, 1920);
    GameObject& below = MakeCanvas(-1);
    MakeImage("Far", below, 0, 0, 1080, 1920);
    EXPECT_EQ(Names(eng::EventSystem::RaycastAll({320, 320})),
              (std::vector<std::string>{"Popup", "Badge", "Front", "Back", "Panel", "Far"}));

    top.SetActive(false);
    below.SetActive(false);
    // Switching off the panel must silence its children too, since Back, Front and Badge are not
    // switched off themselves.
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

    // Under covers 0..500 and Over 200..700, so (300, 300) is in both and goes to Over, while
    // (100, 100) is in Under alone. The icon covers 210..250 and has no button, so the tap on it
    // counts for its parent Over.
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
    // Click called from code obeys the same switch as the pointer and returns false when refused.
    EXPECT_FALSE(overButton->Click());
    EXPECT_EQ(overClicks, 2);
    EXPECT_EQ(underClicks, 1) << "a non-interactable button still covers what is under it";

    overButton->mInteractable = true;
    panel.SetActive(false);  // switched-off panels take no input, from the pointer or code
    Tap({300, 300});
    EXPECT_FALSE(overButton->Click());
    EXPECT_EQ(overClicks, 2);
}

// The event system must be absent at first, so that its presence afterwards can be put down to
// MakeCanvas. The bar covers y 0..200: y 100 is over it, y 1000 is over the bare canvas, which
// does not count as interface.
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

// The canvas takes the screen's shape: stretched panels reach every edge, corner elements follow
// their corner, and the reference area stays whole in the middle.
TEST_F(UITest, TheCanvasTakesTheScreensShape) {
    struct Case {
        glm::ivec2 Screen;
        glm::vec2 Canvas;
    };
    // The smaller of width/1080 and height/1920 sets the scale, so the canvas grows along the
    // other axis. For 1280x720 that is 720/1920 = 0.375, giving about 3413 x 1920; for 720x1600 it
    // is 720/1080, giving 1080 x 2400. A 0x0 screen falls back to the reference size.
    for (const Case& c : {Case{{1080, 1920}, {1080, 1920}}, Case{{540, 960}, {1080, 1920}},
                          Case{{1280, 720}, {1280.0f * 1920.0f / 720.0f, 1920}}, Case{{720, 1600}, {1080, 2400}},
                          Case{{0, 0}, {1080, 1920}}}) {
        SCOPED_TRACE(std::to_string(c.Screen.x) + "x" + std::to_string(c.Screen.y));
        eng::Device::SetScreenSize(c.Screen.x, c.Screen.y);
        const glm::vec2 size = eng::Canvas::Size();
        EXPECT_NEAR(size.x, c.Canvas.x, 0.01f);
        EXPECT_NEAR(size.y, c.Canvas.y, 0.01f);

        GameObject& canvas = MakeCanvas();
        GameObject& panel = *GameObject::Create("Panel", &canvas.GetTransform());
        panel.AddComponent<eng::UIRect>()->Stretch();
        panel.AddComponent<eng::Image>();
        const eng::Rect all = panel.GetComponent<eng::UIRect>()->GetWorldRect();
        EXPECT_EQ(all, (eng::Rect{0, 0, size.x, size.y}));
        // Two units inside the far corner, a spot that a panel of the reference size would miss on
        // the wider and taller screens.
        EXPECT_EQ(Names(eng::EventSystem::RaycastAll(size - glm::vec2(2.0f))), std::vector<std::string>{"Panel"});

        GameObject& corner = *GameObject::Create("Corner", &panel.GetTransform());
        auto* rect = corner.AddComponent<eng::UIRect>();
        // Both anchors sit on the parent's upper-right corner, so the offset of -100 is measured
        // from there whatever the canvas size.
        rect->SetAnchors({1, 1}, {1, 1});
        rect->mAnchoredPosition = {-100, -100};
        EXPECT_EQ(rect->GetWorldRect().Center(), size - glm::vec2(100.0f));

        GameObject& middle = *GameObject::Create("Middle", &panel.GetTransform());
        auto* mid = middle.AddComponent<eng::UIRect>();
        mid->mSizeDelta = eng::Canvas::ReferenceResolution();
        const eng::Rect m = mid->GetWorldRect();
        EXPECT_NEAR(m.Center().x, size.x * 0.5f, 0.01f);
        EXPECT_NEAR(m.Center().y, size.y * 0.5f, 0.01f);
        // The reference area may touch the canvas edge but not cross it; the small slack is for
        // rounding.
        EXPECT_GE(m.X, -0.01f);
        EXPECT_GE(m.Y, -0.01f);
        // Each case needs its canvas gone before the next one, whose raycast expects exactly one
        // Panel.
        eng::Destroy(&canvas);
        RunFrames(1);
    }
}
