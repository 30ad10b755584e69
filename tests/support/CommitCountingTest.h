#pragma once
#include "engine/core/CommitHook.h"
#include "support/EngineTest.h"

namespace testsupport {

// A test that counts what the commit hook hears: each commit that reached a file of the data folder.
class CommitCountingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Commits() = 0;
        eng::CommitHook::Set([] { ++Commits(); });
    }
    void TearDown() override {
        eng::CommitHook::Set(nullptr);
        EngineTest::TearDown();
    }
    static int& Commits() {
        static int count = 0;
        return count;
    }
};

}  // namespace testsupport
