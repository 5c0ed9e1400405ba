#include <QTimer>
#include <gtest/gtest.h>

#include "core/eventwait.h"

namespace {
// With nothing else going on, only the deadline can end the wait: it must, every time.
TEST(EventWait, AWaitWithoutEventsEndsAtItsDeadline)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(WaitFor([] { return false; }, 20 + round));
    }
}

TEST(EventWait, AWaitEndsWhenItsConditionComesTrue)
{
    bool done = false;
    QTimer::singleShot(10, [&done] { done = true; });
    EXPECT_TRUE(WaitFor([&done] { return done; }, 600000));
    EXPECT_TRUE(WaitFor([] { return true; }, 0));
}
} // namespace
