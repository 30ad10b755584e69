#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace testsupport {

// A clean engine for every test: no objects, in-memory preferences, captured log, seed 1.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Runs whole frames of FRAME seconds.
    static void RunFrames(int pCount, float pFrame = FRAME);
    // Runs frames until at least pSeconds of game time have passed.
    static void RunSeconds(double pSeconds, float pFrame = FRAME);
    // A fresh empty folder for this test under the build tree.
    std::string TempDir() const;
    // How many captured warning lines contain pNeedle: a problem must be reported once, not per try.
    static int Warnings(std::string_view pNeedle);
};

}  // namespace testsupport
