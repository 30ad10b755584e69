#include <gtest/gtest.h>

#include <vector>

#include "render/CameraShake.h"
#include "render/CanvasLayout.h"
#include "render/FrameStats.h"
#include "render/WindowFit.h"

namespace {

// The canvas covers the whole window at every shape: the reference fits, the other axis grows.
TEST(CanvasLayoutTest, CoversTheWindowAndMapsPointsBothWays) {
    struct Case {
        glm::vec2 Window;
        float Scale;
        glm::vec2 Size;
    };
    for (const Case& c : {Case{{540, 960}, 0.5f, {1080, 1920}}, Case{{1280, 720}, 0.375f, {1280 / 0.375f, 1920}},
                          Case{{540, 1200}, 0.5f, {1080, 2400}}, Case{{360, 640}, 1.0f / 3.0f, {1080, 1920}}}) {
        render::CanvasLayout l{c.Window};
        EXPECT_FLOAT_EQ(l.Scale(), c.Scale);
        EXPECT_NEAR(l.Size().x, c.Size.x, 1e-2);
        EXPECT_NEAR(l.Size().y, c.Size.y, 1e-2);
        // The canvas's corners are the window's: bottom left and top right.
        const glm::vec2 bl = l.ToWindow({0, 0});
        EXPECT_NEAR(bl.x, 0.0f, 1e-3);
        EXPECT_NEAR(bl.y, c.Window.y, 1e-3);
        const glm::vec2 tr = l.ToWindow(l.Size());
        EXPECT_NEAR(tr.x, c.Window.x, 1e-3);
        EXPECT_NEAR(tr.y, 0.0f, 1e-3);
        const glm::vec2 p = l.ToCanvas(l.ToWindow({300, 1500}));
        EXPECT_NEAR(p.x, 300, 1e-3);
        EXPECT_NEAR(p.y, 1500, 1e-3);
    }
}

// The first window keeps its shape and, with its title bar, stays inside the usable area.
TEST(WindowFitTest, ShrinksIntoTheUsableAreaBelowItsTitleBar) {
    struct Case {
        glm::ivec2 Wanted, UsableMin, UsableSize;
        glm::ivec2 Size, Position;
        bool Placed;
    };
    const Case cases[] = {
        // A 1366 x 768 laptop with a 27 px top bar: 960 px of window would start 76 px above it.
        {{540, 960}, {0, 27}, {1366, 741}, {394, 701}, {486, 67}, true},
        {{540, 960}, {0, 0}, {1920, 1080}, {540, 960}, {690, 80}, true},  // fits as it is
        {{1280, 720}, {1920, 0}, {1280, 1024}, {1280, 720}, {1920, 172}, true},  // a second monitor
        {{540, 960}, {0, 0}, {0, 0}, {540, 960}, {0, 0}, false},  // the area is unknown
    };
    for (const Case& c : cases) {
        const render::WindowFit fit = render::WindowFit::Into(c.Wanted, c.UsableMin, c.UsableSize);
        EXPECT_EQ(fit.Size, c.Size) << c.UsableSize.x << "x" << c.UsableSize.y;
        EXPECT_EQ(fit.Position, c.Position) << c.UsableSize.x << "x" << c.UsableSize.y;
        EXPECT_EQ(fit.Placed, c.Placed);
        if (!c.Placed) continue;
        EXPECT_GE(fit.Position.y - render::WindowFit::TITLE_BAR, c.UsableMin.y);
        EXPECT_LE(fit.Position.y + fit.Size.y, c.UsableMin.y + c.UsableSize.y);
        EXPECT_LE(fit.Position.x + fit.Size.x, c.UsableMin.x + c.UsableSize.x);
    }
}

TEST(CameraShakeTest, LongerVibrationsShakeHarderAndLonger) {
    EXPECT_LT(render::CameraShake::AmplitudeFor(10), render::CameraShake::AmplitudeFor(110));
    EXPECT_LT(render::CameraShake::SecondsFor(10), render::CameraShake::SecondsFor(110));
    render::CameraShake s;
    EXPECT_EQ(s.Offset(0.0), glm::vec2(0.0f));
    s.Kick(1.0, 40);
    EXPECT_GT(glm::length(s.Offset(1.01)), 0.0f);
    EXPECT_EQ(s.Offset(1.0 + render::CameraShake::SecondsFor(40) + 0.01), glm::vec2(0.0f));
    // A light buzz in the middle of a heavy shake keeps the heavy one going.
    s.Kick(2.0, 110);
    s.Kick(2.02, 10);
    EXPECT_TRUE(s.Active(2.0 + render::CameraShake::SecondsFor(10) + 0.05));
    s.Kick(3.0, 0);  // nothing to feel
    EXPECT_FALSE(s.Active(3.0));
}

// The camera shakes once for each vibration asked (and none is asked while vibration is off);
// a list cleared by a new scene is followed from its start.
TEST(CameraShakeTest, FollowsEachVibrationAskedOnce) {
    render::CameraShake s;
    std::vector<std::int64_t> asked{40};
    s.Follow(asked, 1.0);
    EXPECT_TRUE(s.Active(1.01));
    const double over = 1.0 + render::CameraShake::SecondsFor(40) + 0.01;
    s.Follow(asked, over);
    EXPECT_FALSE(s.Active(over)) << "an old vibration shook again";
    asked.push_back(110);
    s.Follow(asked, 5.0);
    EXPECT_TRUE(s.Active(5.0 + render::CameraShake::SecondsFor(40) + 0.01)) << "the new, longer one";
    asked = {10};
    s.Follow(asked, 9.0);
    EXPECT_TRUE(s.Active(9.01));
}

TEST(FrameStatsTest, MedianAndNinetyNinthPercentileByNearestRank) {
    render::FrameStats st;
    EXPECT_EQ(st.Median(), 0.0);
    for (int i = 100; i >= 1; --i) st.Add(i);
    EXPECT_EQ(st.Median(), 50.0);
    EXPECT_EQ(st.Percentile(0.99), 99.0);
    EXPECT_EQ(st.Percentile(1.0), 100.0);
    EXPECT_EQ(st.Median(10), 5.0);  // the last ten added: 10 down to 1
    EXPECT_EQ(st.Median(1000), 50.0);
}

}  // namespace
