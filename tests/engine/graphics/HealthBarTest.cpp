#include <gtest/gtest.h>

#include "engine/graphics/HealthBar.h"

namespace {

using eng::HealthBar;

// What a bar shows over a fight: nothing while whole, fully while partly emptied, fading once
// whole or empty again; every fall of the fill is a hit that flashes for a moment.
TEST(HealthBarTest, ShowsWhilePartlyFullFadesWhenFullOrEmptyAndFlashesOnEveryFall) {
    HealthBar bar;
    EXPECT_EQ(bar.Opacity(0.0), 0.0f);
    EXPECT_EQ(bar.Flash(0.0), 0.0f);

    bar.SetFill(1.0f, 1.0);  // the hit points it was given: no hit
    EXPECT_EQ(bar.Opacity(1.0), 0.0f);
    EXPECT_EQ(bar.Flash(1.0), 0.0f);

    bar.SetFill(0.6f, 2.0);
    struct Moment {
        double T;
        float Opacity;
        float Flash;
    };
    const double fade = HealthBar::FADE_SECONDS, flash = HealthBar::FLASH_SECONDS;
    for (const Moment m : {Moment{2.0, 1.0f, 1.0f}, Moment{2.0 + flash * 0.5, 1.0f, 0.5f},
                           Moment{2.0 + flash + 1e-6, 1.0f, 0.0f}, Moment{9.0, 1.0f, 0.0f}}) {
        EXPECT_NEAR(bar.Opacity(m.T), m.Opacity, 1e-4f) << m.T;
        EXPECT_NEAR(bar.Flash(m.T), m.Flash, 1e-4f) << m.T;
    }

    bar.SetFill(1.5f, 10.0);  // clamped: whole again, and healing is no hit
    EXPECT_EQ(bar.Fill(), 1.0f);
    EXPECT_EQ(bar.Flash(10.0), 0.0f);
    EXPECT_NEAR(bar.Opacity(10.0 + fade * 0.5), 0.5f, 1e-4f);
    EXPECT_NEAR(bar.Opacity(10.0 + fade), 0.0f, 1e-4f);

    bar.SetFill(0.3f, 20.0);
    bar.SetFill(-2.0f, 21.0);  // killed: empty, flashing, fading
    EXPECT_EQ(bar.Fill(), 0.0f);
    EXPECT_EQ(bar.Flash(21.0), 1.0f);
    EXPECT_NEAR(bar.Opacity(21.0 + fade * 0.25), 0.75f, 1e-4f);
    EXPECT_EQ(bar.Opacity(21.0 + fade + 0.01), 0.0f);
    bar.SetFill(0.0f, 30.0);  // no change, no flash
    EXPECT_EQ(bar.Flash(30.0), 0.0f);
}

}  // namespace
