#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "engine/ui/SwipeRecognizer.h"

using eng::SwipeDirection;
using eng::SwipeRecognizer;

TEST_F(UITest, DragsAreClassifiedIntoEightDirections) {
    struct Case {
        glm::vec2 Delta;
        SwipeDirection Expected;
    };
    const Case cases[] = {
        {{300, 0}, SwipeDirection::Right},     {{-300, 0}, SwipeDirection::Left},
        {{0, 300}, SwipeDirection::Up},        {{0, -300}, SwipeDirection::Down},
        {{300, 300}, SwipeDirection::UpRight}, {{-300, 300}, SwipeDirection::UpLeft},
        {{300, -300}, SwipeDirection::DownRight}, {{-300, -300}, SwipeDirection::DownLeft},
        {{300, 150}, SwipeDirection::Right},   // 26.6 degrees: still along the axis
        {{300, 200}, SwipeDirection::UpRight}, // 33.7 degrees: a diagonal
        {{-100, -250}, SwipeDirection::Down},  // 68 degrees below the horizontal
        {{60, 0}, SwipeDirection::Right},      // just long enough
    };
    std::vector<eng::SwipeGesture> seen;
    SwipeRecognizer::AddListener([&](const eng::SwipeGesture& g) { seen.push_back(g); });
    const glm::vec2 start{540, 960};
    for (const Case& c : cases) {
        seen.clear();
        Drag(start, start + c.Delta);
        ASSERT_EQ(seen.size(), 1u) << c.Delta.x << "," << c.Delta.y;
        EXPECT_EQ(seen[0].Direction, c.Expected) << c.Delta.x << "," << c.Delta.y << " gave "
                                                 << eng::SwipeDirectionName(seen[0].Direction);
        EXPECT_EQ(seen[0].StartPoint, start);
    }
}

// A listener that maps "no direction" onto a default (the board slides up) must never hear a drag
// that was too short to mean anything.
TEST_F(UITest, TapsAndDragsTooShortForASwipeAreNotReported) {
    std::vector<eng::SwipeGesture> seen;
    SwipeRecognizer::AddListener([&](const eng::SwipeGesture& g) { seen.push_back(g); });
    const glm::vec2 start{540, 960};
    const glm::vec2 deltas[] = {{0, 0}, {5, 5}, {10, 0}, {0, -40}, {30, 30}, {-59.5f, 0}};
    for (const glm::vec2& d : deltas) {
        Drag(start, start + d);
        EXPECT_TRUE(seen.empty()) << d.x << "," << d.y << " gave "
                                  << (seen.empty() ? "" : eng::SwipeDirectionName(seen[0].Direction));
        seen.clear();
    }
}

// The board answers while the finger still moves: a drag is reported at the move that takes it far
// enough, in the direction it had then, and never again for the rest of that drag.
TEST_F(UITest, ADragIsReportedOnceAsSoonAsItHasGoneFarEnough) {
    std::vector<eng::SwipeGesture> seen;
    SwipeRecognizer::AddListener([&](const eng::SwipeGesture& g) { seen.push_back(g); });
    const glm::vec2 start{540, 960};
    eng::EventSystem::PointerPress(start);
    eng::EventSystem::PointerMove(start + glm::vec2(0, 40));
    EXPECT_TRUE(seen.empty()) << "not far enough yet";
    eng::EventSystem::PointerMove(start + glm::vec2(5, 70));
    ASSERT_EQ(seen.size(), 1u) << "reported before the release";
    EXPECT_EQ(seen[0].Direction, SwipeDirection::Up);
    EXPECT_EQ(seen[0].EndPoint, start + glm::vec2(5, 70));
    // Turning round and letting go makes no second swipe.
    eng::EventSystem::PointerMove(start + glm::vec2(400, 70));
    eng::EventSystem::PointerMove(start + glm::vec2(-300, -500));
    eng::EventSystem::PointerRelease(start + glm::vec2(-300, -500));
    EXPECT_EQ(seen.size(), 1u);

    // The next press starts a new drag; one whose only far point is its release still counts.
    eng::EventSystem::PointerPress(start);
    eng::EventSystem::PointerRelease(start + glm::vec2(-200, 0));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Direction, SwipeDirection::Left);
    // A move with no press in progress is only the pointer passing by.
    eng::EventSystem::PointerMove(start + glm::vec2(0, 500));
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UITest, CompatibilitySwitchDecidesWhetherSwipesStartingOnTheInterfacePass) {
    eng::GameObject& canvas = MakeCanvas();
    MakeImage("Panel", canvas, 0, 0, 1080, 500);
    int count = 0;
    SwipeRecognizer::AddListener([&](const eng::SwipeGesture&) { ++count; });

    Drag({540, 200}, {540, 600});  // starts on the panel
    Drag({540, 1000}, {540, 1400});
    EXPECT_EQ(count, 2) << "off by default: every drag is reported";

    SwipeRecognizer::SetInterfaceCompatibility(true);
    Drag({540, 200}, {540, 600});
    Drag({540, 1000}, {540, 1400});
    EXPECT_EQ(count, 3);
    SwipeRecognizer::Swipe(SwipeDirection::Left);  // keys are never held back
    EXPECT_EQ(count, 4);
}

TEST_F(UITest, SubscribersAreAddedAndRemovedAndDieWithTheirOwner) {
    std::vector<std::string> heard;
    const int a = SwipeRecognizer::AddListener([&](const eng::SwipeGesture&) { heard.push_back("a"); });
    eng::GameObject& owner = *eng::GameObject::Create("Board");
    SwipeRecognizer::AddListener([&](const eng::SwipeGesture&) { heard.push_back("board"); }, &owner);
    SwipeRecognizer::Swipe(SwipeDirection::Up);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "board"}));

    SwipeRecognizer::RemoveListener(a);
    eng::Destroy(&owner);
    SwipeRecognizer::Swipe(SwipeDirection::Up);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(SwipeRecognizer::ListenerCount(), 0u);

    // Runtime::Reset drops listeners and switches compatibility off again.
    SwipeRecognizer::AddListener([&](const eng::SwipeGesture&) { heard.push_back("late"); });
    SwipeRecognizer::SetInterfaceCompatibility(true);
    eng::Runtime::Reset();
    EXPECT_EQ(SwipeRecognizer::ListenerCount(), 0u);
    EXPECT_FALSE(SwipeRecognizer::GetInterfaceCompatibility());
}
