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

}  // namespace
