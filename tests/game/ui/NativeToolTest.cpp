/*
 * Checks that a vibration type and an intensity become a duration in milliseconds, that the
 * duration reaches the native plug-in, and that the plug-in is looked up by class name and then
 * cached.
 */
#include <gtest/gtest.h>

#include "game/ui/NativeTool.h"
#include "platform/NativePlugin.h"

namespace {

using game::NativeTool;
using game::VibrateType;

TEST(NativeToolTest, DurationFollowsTypeAndIntensity) {
    struct Case {
        VibrateType Type;
        float Intensity;
        std::int32_t Ms;
    };
    // Heavy runs from 80 ms at intensity 0 to 110 at 1, so it never fades to nothing, while Light
    // can reach 0. Fractions are cut off, not rounded: Light at 0.19 is 1.9 and gives 1.
    const Case cases[] = {
        {VibrateType::Light, 1.0f, 10},   {VibrateType::Medium, 1.0f, 40}, {VibrateType::Heavy, 1.0f, 110},
        {VibrateType::Medium, 0.5f, 30},  {VibrateType::Heavy, 0.0f, 80},  {VibrateType::Light, 0.05f, 0},
        {VibrateType::Light, 0.19f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeTool::ShakeDuration(c.Type, c.Intensity), c.Ms)
            << static_cast<int>(c.Type) << " x " << c.Intensity;
}

TEST(NativeToolTest, ShakeReachesThePluginInMilliseconds) {
    platform::NativePlugin::GetInstance().Clear();
    NativeTool::Shake(VibrateType::Heavy, 1.0f);
    NativeTool::Shake(VibrateType::Medium, 0.5f);
    EXPECT_EQ(platform::NativePlugin::GetInstance().ShakeRequests(), (std::vector<std::int64_t>{110, 30}));
}

// The plug-in is found by its class name; its instance is fetched on first need and then kept for
// both calls. A platform without that class leaves vibration silent instead of failing.
TEST(NativeToolTest, PluginIsReachedByItsClassNameAndObtainedOnce) {
    EXPECT_EQ(NativeTool::javaObj.Name(), "zid.uzarodirez.OvozavEzaz");
    // Dropping the cached instance forces the next Shake to fetch it again.
    NativeTool::mInstance = nullptr;
    NativeTool::Shake(VibrateType::Light, 1.0f);
    ASSERT_EQ(NativeTool::mInstance, &platform::NativePlugin::GetInstance());
    // A null callback is allowed, and the link is still copied.
    NativeTool::Share("", "https://example.com", nullptr);
    EXPECT_EQ(NativeTool::mInstance->Clipboard(), "https://example.com");

    EXPECT_EQ(platform::NativeClass("zid.other.Plugin").CallStaticObject("GetInstance"), nullptr);
    EXPECT_EQ(NativeTool::javaObj.CallStaticObject("NoSuchMethod"), nullptr);
}

}  // namespace
