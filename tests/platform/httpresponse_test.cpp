/*
 * Tests the header parsers ContentRangeValue and RetryAfterMs on literal values, then HttpTransfer
 * against live loopback servers. The HeaderProbe's ExecuteFirstBytes fetch must yield a file's
 * opening bytes whether or not the server honours the range, and a Download must tell transient
 * failures from lasting ones. Each transfer is started, then polled with WaitFor until
 * StillExecuting is false, before any result is read.
 */
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/eventwait.h"
#include "platform/httprequest.h"
#include "platform/httpresponse.h"
#include "platform/httptransfer.h"
#include "support/faultserver.h"
#include "support/httpfixture.h"

namespace {
TEST(ContentRange, OnlyAByteRangeThatFitsItsLengthIsRead)
{
    const struct {
        const char *value;
        qint64 first;
        qint64 last;
        qint64 complete; // -1: unknown
    } valid[] = {
        {"bytes 0-65535/123456", 0, 65535, 123456},
        {" bytes 10-19/20 ", 10, 19, 20},
        {"bytes 0-99/*", 0, 99, -1},
        // As some servers answer a range that reaches past the file's end.
        {"bytes 0-65535/346", 0, 345, 346},
    };
    // Spaces around the value are ignored, '*' leaves complete empty, and a last past the length
    // is clamped to length minus one: "0-65535/346" reads as 0 to 345.
    for (const auto &c : valid) {
        SCOPED_TRACE(c.value);
        const std::optional<ContentRange> range = ContentRangeValue(c.value);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->first, c.first);
        EXPECT_EQ(range->last, c.last);
        EXPECT_EQ(range->complete.value_or(-1), c.complete);
    }
    for (const char *invalid : {"", "bytes */20", "bytes 5-4/20", "bytes 20-20/20", "items 0-1/2", "bytes 0-1",
                                "bytes -1-5/9", "bytes 0-1/1e9", "bytes 0-99999999999999999999/*"}) {
        SCOPED_TRACE(invalid);
        EXPECT_FALSE(ContentRangeValue(invalid));
    }
}

TEST(RetryAfter, SecondsOrADateInAnyOfItsThreeForms)
{
    // The reference time is passed in so a date gives a fixed wait: 08:49:37 minus 08:49:07 is 30
    // s, or 30000 ms.
    const QDateTime now = QDateTime(QDate(1994, 11, 6), QTime(8, 49, 7), Qt::UTC);
    const struct {
        const char *value;
        qint64 ms; // -1: none
    } cases[] = {
        {"1", 1000},
        {" 120 ", 120000},
        {"0", 0},
        {"Sun, 06 Nov 1994 08:49:37 GMT", 30000},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 30000},
        {"Sun Nov  6 08:49:37 1994", 30000},
        // A date that has passed asks for no wait.
        {"Sun, 06 Nov 1994 08:00:00 GMT", 0},
        {"-1", -1},
        {"1.5", -1},
        {"soon", -1},
        {"", -1},
    };
    // A negative, fractional, non-numeric or empty value gives no result, which value_or turns
    // into -1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RetryAfterMs(c.value, now).value_or(-1), c.ms);
    }
}

// The probe instance's request for the first bytes of a file.
class FirstBytes : public ::testing::Test
{
protected:
    HttpFixture server;
    HttpTransfer probe{HttpTransfer::Purpose::HeaderProbe};

    bool fetch(const QString &path, const QString &headers, qint64 bytes)
    {
        probe.ExecuteFirstBytes(server.url(path), headers, bytes);
        // Waits up to 20 s for the probe to go idle and returns false on timeout, so the caller's
        // ASSERT stops the test there.
        return WaitFor([&] { return !probe.StillExecuting(); }, 20000);
    }
};

TEST_F(FirstBytes, ARangedAnswerGivesItsBytesAndAServerThatIgnoresTheRangeIsCutAtTheBound)
{
    QByteArray body;
    // A repeating alphabet makes any offset error in the kept bytes show in the comparison.
    for (int i = 0; i < 300000; ++i)
        body += char('a' + i % 26);
    server.file(QStringLiteral("/ranged.bin"), body);
    // RangeHeader(0, 999) asks for 1000 bytes; the 206 answer's Content-Range names the file's
    // full 300000-byte length.
    ASSERT_TRUE(fetch(QStringLiteral("/ranged.bin"), RangeHeader(0, 999), 1000));
    EXPECT_EQ(probe.statusCode(), 206);
    EXPECT_EQ(probe.firstBytes(), body.left(1000));
    EXPECT_TRUE(probe.GetHeader().contains(QLatin1String("Content-Range: bytes 0-999/300000")));

    // The whole file comes when no range is asked for: only the bound is kept.
    ASSERT_TRUE(fetch(QStringLiteral("/ranged.bin"), QString(), 1000));
    // Without a range the server sends the whole file with 200, yet firstBytes still holds only
    // the first 1000.
    EXPECT_EQ(probe.statusCode(), 200);
    EXPECT_EQ(probe.firstBytes(), body.left(1000));

    // A file shorter than the bound: what there is.
    server.file(QStringLiteral("/short.bin"), "short");
    ASSERT_TRUE(fetch(QStringLiteral("/short.bin"), QString(), 1000));
    EXPECT_EQ(probe.firstBytes(), "short");

    // An error status has no bytes worth reading.
    server.notFound(QStringLiteral("/gone.bin"), true);
    ASSERT_TRUE(fetch(QStringLiteral("/gone.bin"), QString(), 1000));
    EXPECT_EQ(probe.statusCode(), 404);
    // The 404 page has a body, but firstBytes stays empty.
    EXPECT_EQ(probe.firstBytes(), QByteArray());
}

TEST(TransientFailure, OnlyFailuresThatMayPassAreTransient)
{
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n";
    // "cut" promises 100 bytes, sends 10 and then resets the connection; "whole" sends exactly its
    // 10; "error" is a 503 with an empty body.
    FaultServer faults({{"cut", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", "0123456789", FaultEnd::Reset},
                        {"whole", ok, "0123456789"},
                        {"error", "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n", {}}});
    // The fixture is destroyed as the lambda returns, leaving its port with nothing listening, so
    // a request to it is refused.
    const int closedPort = [] {
        HttpFixture gone;
        return gone.port();
    }();
    const struct {
        QString address;
        bool failed;
        bool transient;
    } cases[] = {
        {faults.url(QStringLiteral("cut")), true, true},
        {QStringLiteral("http://127.0.0.1:%1/refused").arg(closedPort), true, true},
        {faults.url(QStringLiteral("whole")), false, false},
        // The status tells it; the network did not fail.
        {faults.url(QStringLiteral("error")), true, false},
        {QStringLiteral("ftp://127.0.0.1/file"), true, false},
    };
    HttpTransfer dl(HttpTransfer::Purpose::Download);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        dl.Execute(c.address);
        ASSERT_TRUE(WaitFor([&] { return !dl.StillExecuting(); }, 20000));
        // The body is read until GetChunk returns an empty chunk before the two flags are checked.
        while (!dl.GetChunk(Limits::ChunkSize).isEmpty()) {
        }
        EXPECT_EQ(dl.failed(), c.failed);
        // Transient are the cut body and the refused connection; the 503 and the unsupported
        // scheme fail but are not transient.
        EXPECT_EQ(dl.transientFailure(), c.transient);
    }
}
} // namespace
