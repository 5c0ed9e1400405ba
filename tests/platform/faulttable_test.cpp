#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/eventwait.h"
#include "platform/httptransfer.h"
#include "support/faulttable.h"

namespace {
class FaultTable : public ::testing::TestWithParam<FaultCase>
{
protected:
    void SetUp() override
    {
        Limits::SlowTransferWindowMs = FaultSpeedWindowMs;
        // Far beyond the test's run: no case may end through the idle limit.
        Limits::IdleTimeoutMs = 600000;
    }
    void TearDown() override
    {
        Limits::SlowTransferWindowMs = m_window;
        Limits::IdleTimeoutMs = m_idle;
    }

private:
    int m_window = Limits::SlowTransferWindowMs;
    int m_idle = Limits::IdleTimeoutMs;
};

// A download is reported complete exactly when the whole body arrived, however the answer ends.
TEST_P(FaultTable, ADownloadIsCompleteOnlyWithItsWholeBody)
{
    const FaultCase &c = GetParam();
    FaultServer server({c.route});
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    for (int run = 0; run < c.runs; ++run) {
        SCOPED_TRACE(run);
        transfer.Execute(server.url(QLatin1String(c.route.name)));
        ASSERT_TRUE(WaitFor([&] { return !transfer.StillExecuting(); }, 30000));
        QByteArray body;
        for (QByteArray chunk = transfer.GetChunk(Limits::ChunkSize); !chunk.isEmpty();
             chunk = transfer.GetChunk(Limits::ChunkSize))
            body += chunk;
        EXPECT_EQ(transfer.failed(), !c.complete);
        if (c.complete) {
            EXPECT_EQ(body, FaultBody);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, FaultTable, ::testing::ValuesIn(FaultCases()), FaultCaseName);
} // namespace
