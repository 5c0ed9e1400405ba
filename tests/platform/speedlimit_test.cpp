#include <gtest/gtest.h>

#include "platform/speedlimit.h"

namespace {
// Each step: the tick and the bytes moved so far when the limit is asked.
struct Step {
    qint64 now;
    qint64 moved;
    bool tooSlow;
};

TEST(SpeedLimit, AWindowThatMovesTooLittleIsTooSlow)
{
    const struct {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"silent", {{30000, 0, false}, {60000, 0, true}}},
        {"a byte a second", {{60000, 60, true}}},
        {"just enough", {{60000, 1024, false}, {120000, 2048, false}}},
        {"one byte short", {{60000, 1023, true}}},
        // Each window is judged on its own: a fast start does not pay for a trickle later.
        {"fast, then a trickle", {{60000, 1000000, false}, {120000, 1000010, true}}},
        {"asked late", {{90000, 500, true}}},
        {"window not yet over", {{59999, 0, false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SpeedLimit limit(1024, 60000);
        limit.start(0, 0);
        for (const Step &step : c.steps)
            EXPECT_EQ(limit.tooSlow(step.now, step.moved), step.tooSlow) << step.now;
    }
}

TEST(SpeedLimit, StartOpensAFreshWindow)
{
    SpeedLimit limit(1024, 60000);
    limit.start(0, 0);
    // Held back by its own reader, the transfer starts over.
    limit.start(50000, 10);
    EXPECT_FALSE(limit.tooSlow(100000, 10));
    EXPECT_TRUE(limit.tooSlow(110000, 10));
}
} // namespace
