#include <gtest/gtest.h>

#include <string>

#include "engine/core/CommitHook.h"
#include "platform/EventOutbox.h"
#include "support/EngineTest.h"

namespace {

int gCommits = 0;

class EventOutboxTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gCommits = 0;
        eng::CommitHook::Set([] { ++gCommits; });
    }
    void TearDown() override {
        eng::CommitHook::Set(nullptr);
        EngineTest::TearDown();
    }
};

// What waits for the collector must reach the browser's storage too: each change of the outbox
// tells the commit hook, and a call that changes nothing does not.
TEST_F(EventOutboxTest, EachChangeOfTheOutboxIsHeardByTheCommitHook) {
    platform::EventOutbox outbox;
    std::string error;
    bool movedAside = false;
    ASSERT_TRUE(outbox.Open(TempDir(), error, movedAside)) << error;
    ASSERT_TRUE(outbox.Append({"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"}));
    EXPECT_EQ(gCommits, 1);
    EXPECT_TRUE(outbox.Append({}));
    EXPECT_EQ(outbox.TrimTo(10), 0);
    EXPECT_EQ(gCommits, 1);
    EXPECT_EQ(outbox.TrimTo(2), 1);
    EXPECT_EQ(gCommits, 2);
    const platform::EventOutbox::Batch batch = outbox.Peek(10, 1 << 16);
    ASSERT_EQ(batch.Records.size(), 2u);
    ASSERT_TRUE(outbox.RemoveThrough(batch.LastId));
    EXPECT_EQ(gCommits, 3);
}

}  // namespace
