/*
 * Exercises download retries against a FaultServer that gives each route its scripted answers in
 * turn and repeats the last one once the list runs out, as the three requests to the one-answer
 * many.jpg route show. Retrying sets two retries and a 20 ms first delay for every test and
 * restores both in TearDown. Its download helper replaces the found list with one selected row and
 * returns once DownloadSelected has finished. Each test then checks the requests the server saw,
 * the saved file, view.failures and the log lines.
 */
#include <QElapsedTimer>
#include <QTimer>

#include "download/downloaddriver.h"
#include "download/retries.h"
#include "downloadfixture.h"
#include "support/faultserver.h"

namespace {
// Builds a response head that ends with the empty line. For example, head("200 OK",
// "Content-Length: 20\r\n") gives the status line, then the jpeg Content-Type, then the length,
// then a blank line.
QByteArray head(const char *status, const QByteArray &lines)
{
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: image/jpeg\r\n" + lines + "\r\n";
}

// Both bodies are 20 bytes, matching every Content-Length: 20 below. Their bytes differ, so a test
// can tell which version ended up on disk.
const QByteArray Whole = "0123456789abcdefghij";
const QByteArray Changed = "ABCDEFGHIJKLMNOPQRST";

// The first answer of a file of 20 bytes, cut off after 10 of them.
FaultRoute cutAtHalf(const char *name, const QByteArray &extraLines)
{
    // Announces 20 bytes, sends only the first 10 ("0123456789") and then ends with
    // FaultEnd::Reset. The extra lines decide what a resume may offer, such as Accept-Ranges and
    // an ETag.
    return {name, head("200 OK", "Content-Length: 20\r\n" + extraLines), Whole.left(10), FaultEnd::Reset};
}

// Callers that pass another body must keep it at 20 bytes, because the Content-Length here is
// fixed.
FaultRoute whole(const char *name, const QByteArray &body = Whole, const QByteArray &extraLines = {})
{
    return {name, head("200 OK", "Content-Length: 20\r\n" + extraLines), body};
}

class Retrying : public DownloadTest
{
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        Key::Notify.save(0);
        Key::SameName.save(0);
        Key::Retries.save(2);
        // Keeps the default backoff short. The busy test still waits about a second because the
        // server's Retry-After outweighs this value.
        Limits::RetryFirstDelayMs = 20;
    }
    void TearDown() override
    {
        Key::Retries.save(0);
        // Limits is process-wide, so leaving 20 ms here would change the timing of later tests.
        Limits::RetryFirstDelayMs = 1000;
        DownloadTest::TearDown();
    }

    // Downloads the route's file; the run's failures are in view.failures.
    void download(const FaultServer &faults, const char *name)
    {
        const QString address = faults.url(QLatin1String(name));
        const FoundFile file{address, url(QStringLiteral("/page.html")), QStringLiteral("20"), QStringLiteral("?"),
                             QStringLiteral("?")};
        // Clearing first makes this route's file the only row, so failures and log lines belong to
        // it alone.
        engine.found.clear();
        // The last argument marks the row selected, which is what DownloadSelected acts on.
        engine.found.appendRow(file, file.Address, true);
        DownloadSelected(engine);
    }

    // Keeps only the log lines written for a retry, leaving out the Saving lines.
    QStringList retryLines() const { return logMessages().filter(QStringLiteral(" - Retrying ")); }
};

TEST_F(Retrying, ABusyServerIsAskedAgainAfterTheWaitItAsksFor)
{
    // The first answer is a 503 with Retry-After: 1 and a 4-byte body. The second is the whole
    // file, so success proves that exactly one retry happened.
    FaultServer faults(
        {{"busy.jpg", head("503 Service Unavailable", "Retry-After: 1\r\nContent-Length: 4\r\n"), "busy"},
         whole("busy.jpg")});
    QElapsedTimer clock;
    clock.start();
    download(faults, "busy.jpg");
    // At least 900 ms passed even though the first delay is 20 ms, so the 1 s wait came from
    // Retry-After. The lower bound allows for timer slack.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(faults.requests(QStringLiteral("busy.jpg")).size(), 2);
    EXPECT_EQ(contents(out + QStringLiteral("/busy.jpg")), Whole);
    EXPECT_TRUE(view.failures.isEmpty());
    const QStringList log = logMessages();
    // Exactly two lines: one retry line and then the Saving line of the successful second try.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(0), QStringLiteral(" - Retrying ") + faults.url(QStringLiteral("busy.jpg")) +
                             QStringLiteral(" (retry 1 of 2 in 1.0 s: HTTP 503 Service Unavailable)"));
    EXPECT_TRUE(log.at(1).startsWith(QLatin1String(" - Saving ")));
}

TEST_F(Retrying, AnAnswerThatStaysBusyFailsWithItsReasonOnceTheRetriesAreUsedUp)
{
    FaultServer faults({{"many.jpg", head("429 Too Many Requests", "Content-Length: 0\r\n"), {}}});
    download(faults, "many.jpg");
    // One first request plus the two retries allowed by SetUp makes three. All three get the same
    // 429 answer.
    EXPECT_EQ(faults.requests(QStringLiteral("many.jpg")).size(), 3);
    ASSERT_EQ(view.failures.size(), 1);
    // Once the retries are used up, the reported reason is that of the last answer.
    EXPECT_EQ(view.failures.first().second, QStringLiteral("HTTP 429 Too Many Requests"));
    EXPECT_EQ(retryLines().size(), 2);
    EXPECT_EQ(filesBelow(out), QStringList());
}

TEST_F(Retrying, FinalAnswersAndTooLongAWaitAreNotAskedAgain)
{
    const struct {
        const char *name;
        QByteArray head;
        const char *reason;
    } cases[] = {
        {"gone.jpg", head("404 Not Found", "Content-Length: 0\r\n"), "HTTP 404 Not Found"},
        {"later.jpg", head("503 Service Unavailable", "Retry-After: 121\r\nContent-Length: 0\r\n"),
         "HTTP 503 Service Unavailable"},
        {"forbidden.jpg", head("403 Forbidden", "Content-Length: 0\r\n"), "HTTP 403 Forbidden"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds a good second answer. A retry would therefore show up as a second request
        // and as a successful download.
        FaultServer faults({{c.name, c.head, {}}, whole(c.name)});
        // The fixture lives across all cases, so earlier failures are cleared before each run.
        view.failures.clear();
        download(faults, c.name);
        // 404 and 403 are never asked again. A 503 asking for 121 s is not asked again either,
        // although one asking for 1 s is.
        EXPECT_EQ(faults.requests(QLatin1String(c.name)).size(), 1);
        ASSERT_EQ(view.failures.size(), 1);
        EXPECT_EQ(view.failures.first().second, QLatin1String(c.reason));
        EXPECT_TRUE(retryLines().isEmpty());
    }
}

TEST_F(Retrying, WithoutRetriesOneFailedRequestIsOneFailedFile)
{
    Key::Retries.save(0);
    // Retry-After: 0 would allow an immediate retry, so only the zero retry setting keeps this to
    // a single request.
    FaultServer faults({{"busy.jpg", head("503 Service Unavailable", "Retry-After: 0\r\nContent-Length: 0\r\n"), {}},
                        whole("busy.jpg")});
    download(faults, "busy.jpg");
    EXPECT_EQ(faults.requests(QStringLiteral("busy.jpg")).size(), 1);
    ASSERT_EQ(view.failures.size(), 1);
    // No retry line and no Saving line.
    EXPECT_TRUE(logMessages().isEmpty());
}

// A body cut off is asked for again; how depends on what the first answer offered and on what
// the server answers then. The file is saved only whole, exactly as the server has it.
TEST_F(Retrying, ABodyCutOffIsResumedWhereTheServerAllowsItElseStartsOver)
{
    // With these headers the first answer offers ranges, so a resume asks Range: bytes=10- with
    // If-Range: "v1".
    const QByteArray ranges = "Accept-Ranges: bytes\r\nETag: \"v1\"\r\n";
    const struct {
        const char *name;
        QList<FaultRoute> answers;
        // Range and If-Range of each request after the first.
        QList<QPair<QByteArray, QByteArray>> asked;
        QByteArray saved;
    } cases[] = {
        {"resumed.jpg",
         {cutAtHalf("resumed.jpg", ranges),
          {"resumed.jpg", head("206 Partial Content", "Content-Range: bytes 10-19/20\r\nContent-Length: 10\r\n"),
           Whole.mid(10)}},
         {{"bytes=10-", "\"v1\""}},
         Whole},
        {"no-ranges.jpg", {cutAtHalf("no-ranges.jpg", "ETag: \"v1\"\r\n"), whole("no-ranges.jpg")}, {{{}, {}}}, Whole},
        // The server answers If-Range with the whole new file.
        {"changed.jpg",
         {cutAtHalf("changed.jpg", ranges), whole("changed.jpg", Changed, "ETag: \"v2\"\r\n")},
         {{"bytes=10-", "\"v1\""}},
         Changed},
        // A part that does not continue the file: the file starts over with a plain request.
        {"misfit.jpg",
         {cutAtHalf("misfit.jpg", ranges),
          {"misfit.jpg", head("206 Partial Content", "Content-Range: bytes 0-9/20\r\nContent-Length: 10\r\n"),
           Whole.left(10)},
          whole("misfit.jpg")},
         {{"bytes=10-", "\"v1\""}, {{}, {}}},
         Whole},
        // Cut off twice: resumed twice, each time from what the file holds.
        {"twice.jpg",
         {cutAtHalf("twice.jpg", ranges),
          {"twice.jpg", head("206 Partial Content", "Content-Range: bytes 10-19/20\r\nContent-Length: 10\r\n"),
           Whole.mid(10, 5), FaultEnd::Reset},
          {"twice.jpg", head("206 Partial Content", "Content-Range: bytes 15-19/20\r\nContent-Length: 5\r\n"),
           Whole.mid(15)}},
         {{"bytes=10-", "\"v1\""}, {"bytes=15-", "\"v1\""}},
         Whole},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FaultServer faults(c.answers);
        view.failures.clear();
        download(faults, c.name);
        EXPECT_TRUE(view.failures.isEmpty()) << qPrintable(view.failures.value(0).second);
        EXPECT_EQ(contents(out + u'/' + QLatin1String(c.name)), c.saved);
        const QList<QByteArray> requests = faults.requests(QLatin1String(c.name));
        // Every case has one first request plus one request for each entry of asked.
        ASSERT_EQ(requests.size(), c.asked.size() + 1);
        // The first request of a file never carries a Range header.
        EXPECT_EQ(FaultServer::headerValue(requests.first(), "Range"), QByteArray());
        for (qsizetype i = 0; i < c.asked.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(FaultServer::headerValue(requests.at(i + 1), "Range"), c.asked.at(i).first);
            EXPECT_EQ(FaultServer::headerValue(requests.at(i + 1), "If-Range"), c.asked.at(i).second);
        }
        // No part is left beside the file.
        EXPECT_EQ(filesBelow(out).filter(QLatin1String(c.name)), QStringList{QLatin1String(c.name)});
    }
}

TEST_F(Retrying, ABodyCutEveryTimeLeavesNoFile)
{
    FaultServer faults(
        {cutAtHalf("cut.jpg", "Accept-Ranges: bytes\r\nETag: \"v1\"\r\n"),
         {"cut.jpg", head("206 Partial Content", "Content-Range: bytes 10-19/20\r\nContent-Length: 10\r\n"),
          Whole.mid(10, 3), FaultEnd::Reset}});
    // A file already exists under the target name. A download that fails must leave it untouched.
    write(out + QStringLiteral("/cut.jpg"), "old bytes");
    download(faults, "cut.jpg");
    // The first request is cut at 10 bytes, the resume at 10 gets 3 more bytes and is cut again,
    // and the third request uses the last retry.
    EXPECT_EQ(faults.requests(QStringLiteral("cut.jpg")).size(), 3);
    ASSERT_EQ(view.failures.size(), 1);
    EXPECT_EQ(filesBelow(out), QStringList{QStringLiteral("cut.jpg")});
    EXPECT_EQ(contents(out + QStringLiteral("/cut.jpg")), "old bytes");
    const QStringList retries = retryLines();
    ASSERT_EQ(retries.size(), 2);
    EXPECT_TRUE(retries.at(0).endsWith(QLatin1String(", resuming at byte 10)")));
    // 10 bytes from the first answer plus 3 from the second make the resume point 13.
    EXPECT_TRUE(retries.at(1).endsWith(QLatin1String(", resuming at byte 13)")));
}

TEST_F(Retrying, ARefusedConnectionIsAskedAgain)
{
    // The fixture listens only while it exists. Taking its port inside the lambda gives a port
    // that is closed by the time of the download.
    const int closedPort = [] {
        HttpFixture gone;
        return gone.port();
    }();
    const QString refused = QStringLiteral("http://127.0.0.1:%1/refused.jpg").arg(closedPort);
    engine.found.appendRow(FoundFile{refused, url(QStringLiteral("/")), QStringLiteral("1"), {}, {}}, refused, true);
    DownloadSelected(engine);
    ASSERT_EQ(view.failures.size(), 1);
    // A refused connection counts as retryable, so both retries are used before the row fails.
    EXPECT_EQ(retryLines().size(), 2);
}

TEST_F(Retrying, AStopDuringTheWaitEndsTheRunAtOnce)
{
    FaultServer faults({{"busy.jpg", head("503 Service Unavailable", "Retry-After: 30\r\nContent-Length: 0\r\n"), {}}});
    QElapsedTimer clock;
    clock.start();
    // The timer can fire only while DownloadSelected runs an event loop, which it does during the
    // 30 s wait.
    QTimer::singleShot(300, &engine, [this] { GrabButtonClicked(engine); });
    download(faults, "busy.jpg");
    // The 10 s bound is far below the 30 s Retry-After, so the stop ended the wait rather than the
    // wait running out.
    EXPECT_LT(clock.elapsed(), 10000);
    // The stop came before the retry, so the server saw only the first request.
    EXPECT_EQ(faults.requests(QStringLiteral("busy.jpg")).size(), 1);
    EXPECT_EQ(filesBelow(out), QStringList());
}
} // namespace
