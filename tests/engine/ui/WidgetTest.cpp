/*
 * Covers the input field, toggle, rect layout and image widgets through their public calls. Typing
 * and clicks are driven from code instead of the pointer, and listeners record what each widget
 * announces. The layout test compares world rectangles exactly, with numbers chosen so that halves
 * and quarters stay exact in floating point.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using eng::GameObject;

TEST_F(UITest, InputFieldTypesCharactersWithinItsContentTypeAndLimit) {
    struct Case {
        eng::InputContentType Type;
        int Limit;
        std::string Typed;
        std::string Expected;
    };
    // A limit of 0 means no limit. Limits and backspace work on whole characters, not UTF-8 bytes:
    // a limit of 2 keeps two three-byte characters. Backspace on an empty field does nothing, and
    // integer fields accept a minus only at the front, so "1-2" becomes "12".
    const Case cases[] = {
        {eng::InputContentType::Standard, 0, "hello", "hello"},
        {eng::InputContentType::Standard, 3, "hello", "hel"},
        {eng::InputContentType::Standard, 0, "ab\bc", "ac"},
        {eng::InputContentType::Standard, 0, "\b\bx", "x"},
        {eng::InputContentType::Standard, 2, "日本語", "日本"},
        {eng::InputContentType::Standard, 0, "日\b本", "本"},
        {eng::InputContentType::IntegerNumber, 0, "-12a3.4", "-1234"},
        {eng::InputContentType::IntegerNumber, 0, "1-2", "12"},
    };
    for (const Case& c : cases) {
        GameObject& o = *GameObject::Create("Field");
        auto* field = o.AddComponent<eng::InputField>();
        auto* shown = o.AddComponent<eng::Text>();
        field->mTextComponent = shown;
        field->mContentType = c.Type;
        field->mCharacterLimit = c.Limit;
        std::string ended;
        int changes = 0;
        field->OnValueChanged().AddListener([&](const std::string&) { ++changes; });
        field->OnEndEdit().AddListener([&](const std::string& s) { ended = s; });
        field->TypeText(c.Typed);
        EXPECT_EQ(field->GetText(), c.Expected) << c.Typed;
        // TypeText also ends the edit, so the listener already holds the final text here.
        EXPECT_EQ(ended, c.Expected) << c.Typed;
        EXPECT_EQ(shown->GetText(), c.Expected);
        EXPECT_GT(changes, 0);
    }
}

TEST_F(UITest, SwitchedOffInputFieldTakesNoTyping) {
    GameObject& o = *GameObject::Create("Field");
    auto* field = o.AddComponent<eng::InputField>();
    field->SetText("7");
    o.SetActive(false);
    field->TypeText("8");
    EXPECT_EQ(field->GetText(), "7");
}

TEST_F(UITest, ToggleFlipsOnItsButtonAndTellsListenersOfChangesOnly) {
    GameObject& o = *GameObject::Create("Sound");
    auto* toggle = o.AddComponent<eng::Toggle>();
    std::vector<bool> heard;
    toggle->AddListener([&](bool on) { heard.push_back(on); });

    EXPECT_TRUE(toggle->GetButton().Click());
    EXPECT_TRUE(toggle->IsOn());
    toggle->GetButton().Click();
    toggle->SetIsOn(false);  // no change, no call
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    // The two clicks and SetIsOn(true) are the three changes heard; the silent switch back to
    // false is seen only through IsOn.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(toggle->IsOn());
    // The test adds no button itself: the toggle brings one, and asking for it repeatedly must not
    // add more.
    EXPECT_EQ(o.GetComponents<eng::Button>().size(), 1u);
}

TEST_F(UITest, RectsFollowAnchorsPivotAndScale) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = *GameObject::Create("Panel", &canvas.GetTransform());
    auto* rp = panel.AddComponent<eng::UIRect>();
    rp->Stretch();
    EXPECT_EQ(rp->GetWorldRect(), (eng::Rect{0, 0, 1080, 1920}));

    GameObject& bar = *GameObject::Create("TopBar", &panel.GetTransform());
    auto* rb = bar.AddComponent<eng::UIRect>();
    rb->SetAnchors({0, 1}, {1, 1});  // across the top
    rb->mPivot = {0.5f, 1};
    // The size delta is added to the anchored span: 1080 - 40 = 1040 wide, starting at 20. No
    // height is spanned, so 200 is the full height, hanging down from 1920 because the pivot is at
    // the top.
    rb->mSizeDelta = {-40, 200};
    EXPECT_EQ(rb->GetWorldRect(), (eng::Rect{20, 1720, 1040, 200}));
    EXPECT_EQ(rb->GetOffsetMax(), glm::vec2(-20, 0));
    rb->SetOffsetMax({-20, -65});  // lower the top edge by 65
    // The bottom edge stays at 1720, so the height shrinks to 200 - 65 = 135.
    EXPECT_EQ(rb->GetWorldRect(), (eng::Rect{20, 1720, 1040, 135}));
    EXPECT_EQ(bar.GetLayer(), eng::EventSystem::UI_LAYER);

    GameObject& button = *GameObject::Create("Button", &panel.GetTransform());
    auto* rbt = button.AddComponent<eng::UIRect>();
    rbt->mSizeDelta = {200, 100};
    button.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    // Centred on (540, 960), 200x100 scaled by 1.5 is 300x150, so the corner is (390, 885).
    // Halving the panel afterwards keeps that centre and gives 150x75.
    EXPECT_EQ(rbt->GetWorldRect(), (eng::Rect{390, 885, 300, 150}));
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});  // scales around the panel's centre
    EXPECT_EQ(rbt->GetWorldRect(), (eng::Rect{465, 922.5f, 150, 75}));
}

TEST_F(UITest, ImageFillIsClampedAndNativeSizeComesFromTheSprite) {
    GameObject& o = *GameObject::Create("Img");
    auto* image = o.AddComponent<eng::Image>();
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->GetFillAmount(), 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_EQ(image->GetFillAmount(), 0.0f);

    eng::Image::RegisterSpriteSize("icon_sound", {96, 64});
    // Stretching first proves that the native size replaces a size that followed the parent.
    image->GetRect().Stretch();
    image->SetSprite("icon_sound");
    image->SetNativeSize();
    EXPECT_EQ(image->GetRect().GetSize(), glm::vec2(96, 64));
    image->SetSprite("unknown");
    image->SetNativeSize();  // nothing known: left alone
    EXPECT_EQ(image->GetRect().GetSize(), glm::vec2(96, 64));
}
