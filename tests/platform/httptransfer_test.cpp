/*
 * Tests HttpTransfer against an HttpFixture server on loopback: OpenURL's whole-page fetch and
 * text decoding, and Execute for the HeaderProbe, Download and Exchange purposes with chunked
 * reading through GetChunk, cancellation, proxies taken from the environment and requests planned
 * ahead with PlanAhead. A test starts a request with Execute, waits through StateLog and
 * awaitResponse until a StateChanged signal has arrived and StillExecuting is false, and only then
 * reads statusCode, GetHeader, chunks and failed. The fixture lowers the global
 * Limits::IdleTimeoutMs to one second and puts the value back in TearDown; tests that must never
 * end through idleness raise it far beyond their run.
 */
#include "platform/httptransfer.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>
#include <httplib.h>

#include "core/constants.h"
#include "core/eventwait.h"
#include "support/httpfixture.h"

using namespace Qt::StringLiterals;

namespace {
// One mebibyte, 1048576 bytes, for sizing bodies and byte bounds.
constexpr qint64 MiB = 1024 * 1024;

// Records every state an instance reports.
struct StateLog {
    // The transfer is the connection's context object, so the lambda goes with the transfer if it
    // dies first; the destructor disconnects, so a log that dies first is never called into.
    explicit StateLog(HttpTransfer &transfer)
        : connection(QObject::connect(&transfer, &HttpTransfer::StateChanged, &transfer,
                                      [this](int state) { states.append(state); }))
    {
    }
    ~StateLog() { QObject::disconnect(connection); }
    QMetaObject::Connection connection;
    // States in the order they arrived; tests compare the whole list, so an extra or repeated
    // state fails them.
    QList<int> states;
};

// Waits as the program's callers do: until a state has been reported and the instance is idle.
bool awaitResponse(const HttpTransfer &transfer, const StateLog &log)
{
    // Requiring a reported state as well as idleness keeps the wait from ending on an instance
    // that has not reported yet; false after 30 s.
    return WaitFor([&] { return !log.states.isEmpty() && !transfer.StillExecuting(); }, 30000);
}

QByteArray readBody(HttpTransfer &transfer, int chunkSize = Limits::ChunkSize)
{
    QByteArray body;
    // Reads until GetChunk returns an empty chunk, checking that no chunk exceeds the size asked
    // for.
    for (QByteArray chunk = transfer.GetChunk(chunkSize); !chunk.isEmpty(); chunk = transfer.GetChunk(chunkSize)) {
        EXPECT_LE(chunk.size(), chunkSize);
        body += chunk;
    }
    return body;
}

// A loopback port on which nothing listens.
int closedPort()
{
    // Port 0 lets the system pick a free port; the server closes as it goes out of scope at the
    // return, leaving that port without a listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QString closedUrl(const QString &path)
{
    // With an empty path this gives only scheme, host and port, which the proxy test uses as a
    // dead proxy address.
    return QStringLiteral("http://127.0.0.1:%1").arg(closedPort()) + path;
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv
{
public:
    // Remembering whether the variable existed lets the destructor unset it rather than leave it
    // set to an empty value.
    ScopedEnv(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

class HttpTransferTest : public ::testing::Test
{
protected:
    // m_idle is initialised at construction, before SetUp lowers the limit, so TearDown puts back
    // the value from before this test.
    void SetUp() override { Limits::IdleTimeoutMs = 1000; }
    void TearDown() override { Limits::IdleTimeoutMs = m_idle; }

    // A chain of hops redirects ending at a page saying "arrived"; returns the first address.
    QString redirectChain(int hops)
    {
        // The hop count in the prefix keeps chains of different lengths apart: hops = 2 gives
        // /hop2-0 to /hop2-1 to /hop2-end.
        const QString prefix = QStringLiteral("/hop%1-").arg(hops);
        server.page(prefix + QStringLiteral("end"), "arrived");
        for (int i = 0; i < hops; ++i)
            server.redirect(prefix + QString::number(i),
                            prefix + (i + 1 < hops ? QString::number(i + 1) : QStringLiteral("end")));
        return server.url(prefix + QLatin1Char('0'));
    }

    HttpFixture server;

private:
    int m_idle = Limits::IdleTimeoutMs;
};

TEST_F(HttpTransferTest, OpenURLDecodesByCharsetElseUtf8ElseWindows1252)
{
    const QString text = QStringLiteral("<p>Grüße für 5 €</p>");
    // The same text in Windows-1252 bytes; the literal is split after "\xdf" so the following 'e'
    // is not read as part of that hex escape.
    const QByteArray cp1252 = "<p>Gr\xfc\xdf" "e f\xfcr 5 \x80</p>";
    const struct {
        const char *path;
        QByteArray body;
        const char *contentType;
        QString expected;
    } cases[] = {
        {"/utf8.html", text.toUtf8(), "text/html", text},
        {"/cp1252.html", cp1252, "text/html", text},
        // Pages labelled Latin-1 are Windows-1252 in practice: 0x80 is the euro sign.
        {"/latin1.html", cp1252, "text/html; charset=ISO-8859-1", text},
        {"/quoted.html", text.toUtf8(), "text/html; charset=\"utf-8\"", text},
        {"/koi8.html", "\xf0\xd2\xc9\xd7\xc5\xd4", "text/html; charset=koi8-r", QStringLiteral("Привет")},
    };
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    // One instance serves all cases; "/cp1252.html" has no charset and is not valid UTF-8, so it
    // is decoded as Windows-1252.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        server.page(QLatin1String(c.path), c.body, c.contentType);
        EXPECT_EQ(transfer.OpenURL(server.url(QLatin1String(c.path))), c.expected);
    }
}

TEST_F(HttpTransferTest, OpenURLGivesEmptyTextOnEveryFailure)
{
    server.page(u"/page.html"_s, "<html>page</html>");
    server.notFound(u"/missing"_s, true);
    server.notFound(u"/missing-chunked"_s, false);
    server.hang(u"/silent"_s);
    server.cutOff(u"/cut"_s, 5000);
    const struct {
        const char *name;
        QString address;
    } cases[] = {
        {"404 with length", server.url(u"/missing"_s)},
        {"404 without length", server.url(u"/missing-chunked"_s)},
        {"server silent past the idle limit", server.url(u"/silent"_s)},
        {"connection closed mid-body", server.url(u"/cut"_s)},
        {"connection refused", closedUrl(u"/page.html"_s)},
        {"TLS handshake with a plain server", server.url(u"/page.html"_s).replace(u"http:"_s, u"https:"_s)},
        {"too many redirects", redirectChain(Limits::MaxRedirects + 1)},
        {"local file", QStringLiteral("file:///etc/hostname")},
        {"other scheme", server.url(u"/page.html"_s).replace(u"http:"_s, u"ftp:"_s)},
        {"no address", QString()},
    };
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every failure gives empty text and leaves the instance idle, so OpenURL returns only
        // once its request has ended.
        EXPECT_EQ(transfer.OpenURL(c.address), QString());
        EXPECT_FALSE(transfer.StillExecuting());
    }
    // After ten failures the same instance still fetches a page.
    EXPECT_EQ(transfer.OpenURL(server.url(u"/page.html"_s)), QStringLiteral("<html>page</html>"));
}

TEST_F(HttpTransferTest, OpenURLFollowsRedirectsUpToTheLimit)
{
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    // Exactly MaxRedirects hops still arrive; one hop more is among the failures of the previous
    // test.
    for (int hops : {1, Limits::MaxRedirects}) {
        SCOPED_TRACE(hops);
        EXPECT_EQ(transfer.OpenURL(redirectChain(hops)), QStringLiteral("arrived"));
    }
}

TEST_F(HttpTransferTest, OpenURLAbandonsPagesOverTheCap)
{
    // Far beyond the test's run: only the cap may end these transfers.
    Limits::IdleTimeoutMs = 600000;
    server.huge(u"/announced.html"_s, Limits::PageCapBytes + MiB, "text/html");
    server.endless(u"/endless.html"_s);
    HttpTransfer transfer(HttpTransfer::Purpose::Download);

    for (const QString &path : {u"/announced.html"_s, u"/endless.html"_s}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(transfer.OpenURL(server.url(path)), QString());
        // The response ends once the client has gone.
        ASSERT_TRUE(HttpFixture::waitUntil([&] { return server.hits(path) == 1; }));
    }
    // A page announcing more than the cap is dropped before the cap's worth is served; the endless
    // one is read past the cap but stopped within 16 MiB beyond it.
    EXPECT_LT(server.bytesServed(u"/announced.html"_s), Limits::PageCapBytes);
    EXPECT_GT(server.bytesServed(u"/endless.html"_s), Limits::PageCapBytes);
    EXPECT_LT(server.bytesServed(u"/endless.html"_s), Limits::PageCapBytes + 16 * MiB);
}

TEST_F(HttpTransferTest, RequestsCarryTheHeaderBlockAndUserAgent)
{
    server.file(u"/pic.jpg"_s, "jpeg");
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    StateLog log(transfer);
    // The header block is CRLF-separated lines closed by an empty line.
    transfer.Execute(server.url(u"/pic.jpg"_s), QStringLiteral("GET"),
                     QStringLiteral("Accept: */*\r\nReferer: http://example.org/page.html\r\n\r\n"));
    ASSERT_TRUE(awaitResponse(transfer, log));

    ASSERT_TRUE(HttpFixture::waitUntil([&] { return server.received().size() == 1; }));
    const HttpFixture::Received request = server.received().first();
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    EXPECT_EQ(request.accept, QStringLiteral("*/*"));
    EXPECT_EQ(request.referer, QStringLiteral("http://example.org/page.html"));
    EXPECT_EQ(request.userAgent, HttpTransfer::userAgent());
    // The agent is a name, a slash and three dot-separated numbers.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Vantrel/\\d+\\.\\d+\\.\\d+$")).match(request.userAgent).hasMatch())
        << request.userAgent.toStdString();
}

TEST_F(HttpTransferTest, AddressesAreSentPercentEncoded)
{
    const struct {
        QString path;
        const char *target;
    } cases[] = {
        {QStringLiteral("/a b.jpg"), "/a%20b.jpg"},
        {QStringLiteral("/grüße.jpg"), "/gr%C3%BC%C3%9Fe.jpg"},
        {QStringLiteral("/a%20b.jpg"), "/a%20b.jpg"},
        {QStringLiteral("/show?name=a b"), "/show?name=a%20b"},
    };
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        // Clearing and a fresh log per case make received().first() and the logged states belong
        // to this case's request.
        server.clearReceived();
        StateLog log(transfer);
        transfer.Execute(server.url(c.path));
        ASSERT_TRUE(awaitResponse(transfer, log));
        ASSERT_TRUE(HttpFixture::waitUntil([&] { return server.received().size() == 1; }));
        EXPECT_EQ(server.received().first().target, QLatin1String(c.target));
    }
}

TEST_F(HttpTransferTest, ProbeReportsStatusLineFirstAndEveryHeaderLine)
{
    server.file(u"/pic.jpg"_s, QByteArray(5000, 'j'));
    HttpTransfer transfer(HttpTransfer::Purpose::HeaderProbe);
    StateLog log(transfer);
    transfer.Execute(server.url(u"/pic.jpg"_s), QStringLiteral("GET"), QStringLiteral("Accept: */*\r\n\r\n"));
    // Execute returns before the answer, which arrives through the event loop.
    EXPECT_TRUE(transfer.StillExecuting());
    ASSERT_TRUE(awaitResponse(transfer, log));

    EXPECT_EQ(log.states, QList<int>{TransferState::ResponseCompleted});
    EXPECT_EQ(transfer.statusCode(), 200);
    const QString header = transfer.GetHeader();
    EXPECT_TRUE(header.startsWith(QStringLiteral("HTTP/1.1 200 OK\r\n"))) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("\r\nContent-Length: 5000\r\n"))) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("\r\nContent-Type: image/jpeg\r\n"))) << header.toStdString();
    ASSERT_TRUE(header.endsWith(QStringLiteral("\r\n")));
    // Dropping the final CRLF and splitting gives one line per header, status line first; an empty
    // line would mean a blank line inside or at the end of the block.
    const QStringList lines = header.chopped(2).split(QStringLiteral("\r\n"));
    EXPECT_GE(lines.size(), 3);
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
        EXPECT_FALSE(line.isEmpty());
    }
}

TEST_F(HttpTransferTest, ProbeReportsWhatTheFinalAnswerSays)
{
    server.notFound(u"/missing.jpg"_s, true);
    server.notFound(u"/missing-chunked.jpg"_s, false);
    server.withoutContentLength(u"/unsized.jpg"_s, "no length here");
    server.route(u"/private.jpg"_s, [](const httplib::Request &, httplib::Response &res) {
        res.status = 401;
        res.set_header("WWW-Authenticate", "Basic realm=\"pictures\"");
        res.set_content("login first", "text/plain");
    });
    server.file(u"/moved-here.jpg"_s, QByteArray(123, 'm'));
    // The probe follows the 301, so what it reports is the target's 200 and length 123.
    server.redirect(u"/moved.jpg"_s, u"/moved-here.jpg"_s, 301);
    const struct {
        const char *path;
        const char *statusLine;
        const char *contentLength; // nullptr: no Content-Length line
    } cases[] = {
        {"/missing.jpg", "HTTP/1.1 404 Not Found\r\n", "8"},
        {"/missing-chunked.jpg", "HTTP/1.1 404 Not Found\r\n", nullptr},
        {"/unsized.jpg", "HTTP/1.1 200 OK\r\n", nullptr},
        {"/private.jpg", "HTTP/1.1 401 Unauthorized\r\n", "11"},
        {"/moved.jpg", "HTTP/1.1 200 OK\r\n", "123"},
    };
    HttpTransfer transfer(HttpTransfer::Purpose::HeaderProbe);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        StateLog log(transfer);
        transfer.Execute(server.url(QLatin1String(c.path)));
        ASSERT_TRUE(awaitResponse(transfer, log));
        EXPECT_EQ(log.states, QList<int>{TransferState::ResponseCompleted});
        const QString header = transfer.GetHeader();
        SCOPED_TRACE(header.toStdString());
        EXPECT_TRUE(header.startsWith(QLatin1String(c.statusLine)));
        if (c.contentLength) {
            EXPECT_TRUE(header.contains(u"\r\nContent-Length: "_s + QLatin1String(c.contentLength) + u"\r\n"_s));
        } else {
            EXPECT_FALSE(header.contains(u"Content-Length: "_s, Qt::CaseInsensitive));
        }
        // No Location line: the header is that of the final answer, not of a redirect.
        EXPECT_FALSE(header.contains(u"Location: "_s));
    }
}

TEST_F(HttpTransferTest, RequestThatCannotSucceedReportsErrorBeforeAnyDeadline)
{
    // Far beyond the wait below: an error must not come from the idle limit.
    Limits::IdleTimeoutMs = 600000;
    server.page(u"/page.html"_s, "page");
    const struct {
        const char *name;
        QString address;
    } cases[] = {
        {"connection refused", closedUrl(u"/pic.jpg"_s)},
        {"TLS handshake with a plain server", server.url(u"/page.html"_s).replace(u"http:"_s, u"https:"_s)},
        {"too many redirects", redirectChain(Limits::MaxRedirects + 1)},
        {"other scheme", server.url(u"/page.html"_s).replace(u"http:"_s, u"ftp:"_s)},
    };
    HttpTransfer transfer(HttpTransfer::Purpose::HeaderProbe);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StateLog log(transfer);
        transfer.Execute(c.address);
        ASSERT_TRUE(awaitResponse(transfer, log));
        // Each failure gives exactly one Error state and an empty header.
        EXPECT_EQ(log.states, QList<int>{TransferState::Error});
        EXPECT_EQ(transfer.GetHeader(), QString());
    }
}

TEST_F(HttpTransferTest, SilentServerEndsInErrorAfterTheIdleLimit)
{
    server.hang(u"/silent.jpg"_s);
    HttpTransfer transfer(HttpTransfer::Purpose::HeaderProbe);
    StateLog log(transfer);
    transfer.Execute(server.url(u"/silent.jpg"_s));
    ASSERT_TRUE(awaitResponse(transfer, log));
    // With the one-second idle limit from SetUp, a server that never answers ends in Error after
    // about a second.
    EXPECT_EQ(log.states, QList<int>{TransferState::Error});
}

TEST_F(HttpTransferTest, ProbeOfAHugeFileTransfersOnlyItsHeaders)
{
    const qint64 size = 1024 * MiB;
    server.huge(u"/movie.avi"_s, size);
    HttpTransfer transfer(HttpTransfer::Purpose::HeaderProbe);
    StateLog log(transfer);
    transfer.Execute(server.url(u"/movie.avi"_s));
    ASSERT_TRUE(awaitResponse(transfer, log));
    EXPECT_TRUE(transfer.GetHeader().contains(QStringLiteral("Content-Length: %1\r\n").arg(size)));

    ASSERT_TRUE(HttpFixture::waitUntil([&] { return server.hits(u"/movie.avi"_s) == 1; }));
    // The body is 1 GiB, but fewer than 16 MiB are served: the probe stops reading after the
    // headers.
    EXPECT_LT(server.bytesServed(u"/movie.avi"_s), 16 * MiB);
}

TEST_F(HttpTransferTest, ProbeAsksWithHeadWhereTheAnswerHoldsASize)
{
    server.file(u"/sized.jpg"_s, QByteArray(321, 's'));
    server.notFound(u"/missing.jpg"_s, true);
    server.withoutContentLength(u"/unsized.jpg"_s, "no length here");
    // Some servers tell every HEAD a length of 0.
    server.route(u"/empty.jpg"_s, [](const httplib::Request &request, httplib::Response &response) {
        // HEAD gets a length of 0 while GET gets the real body.
        if (request.method == "HEAD")
            response.set_header("Content-Length", "0");
        else
            response.set_content("full", "image/jpeg");
    });
    const struct {
        const char *path;
        QStringList methods;
    } cases[] = {
        {"/sized.jpg", {u"HEAD"_s}},
        {"/missing.jpg", {u"HEAD"_s}},
        // Without a length in the HEAD answer, the GET's own answer is the one reported.
        {"/unsized.jpg", {u"HEAD"_s, u"GET"_s}},
        {"/empty.jpg", {u"HEAD"_s, u"GET"_s}},
    };
    HttpTransfer probe(HttpTransfer::Purpose::HeaderProbe);
    HttpTransfer download(HttpTransfer::Purpose::Download);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        server.clearReceived();
        StateLog log(probe);
        probe.Execute(server.url(QLatin1String(c.path)));
        ASSERT_TRUE(awaitResponse(probe, log));
        // Waits for as many requests as the case expects, so a late GET is counted too.
        ASSERT_TRUE(HttpFixture::waitUntil([&] { return server.received().size() == c.methods.size(); }));
        QStringList methods;
        for (const HttpFixture::Received &request : server.received())
            methods.append(request.method);
        EXPECT_EQ(methods, c.methods);

        StateLog getLog(download);
        download.Execute(server.url(QLatin1String(c.path)));
        ASSERT_TRUE(awaitResponse(download, getLog));
        // The size a row shows comes from these two.
        const auto length = [](const HttpTransfer &t) {
            return QRegularExpression(QStringLiteral("Content-Length: (\\d+)")).match(t.GetHeader()).captured(1);
        };
        // Whichever methods the probe used, its status and length match those of a full GET.
        EXPECT_EQ(probe.statusCode(), download.statusCode());
        EXPECT_EQ(length(probe), length(download));
    }
}

TEST_F(HttpTransferTest, ProbesOfSmallFilesKeepTheirConnection)
{
    // Bodies too large to have arrived with the headers, small enough to be worth reading, from a
    // server that refuses HEAD: probes ask it with GET and drop the body.
    const auto refusingHead = [](const QByteArray &body) {
        return [body](const httplib::Request &request, httplib::Response &response) {
            if (request.method == "HEAD")
                response.status = 405;
            else
                response.set_content(body.toStdString(), "image/jpeg");
        };
    };
    server.route(u"/a.jpg"_s, refusingHead(QByteArray(200 * 1024, 'a')));
    // b.jpg is exactly ProbeDrainMaxBytes long, the largest body the test expects to be drained.
    server.route(u"/b.jpg"_s, refusingHead(QByteArray(Limits::ProbeDrainMaxBytes, 'b')));
    const QStringList paths = {u"/a.jpg"_s, u"/b.jpg"_s, u"/a.jpg"_s, u"/b.jpg"_s};
    HttpTransfer transfer(HttpTransfer::Purpose::HeaderProbe);
    for (const QString &path : paths) {
        StateLog log(transfer);
        transfer.Execute(server.url(path));
        ASSERT_TRUE(awaitResponse(transfer, log));
        // Time for the dropped body to be read to its end, as the scan's own work between probes gives.
        WaitFor([] { return false; }, 100);
    }
    // One refused HEAD, then GETs only.
    ASSERT_TRUE(HttpFixture::waitUntil([&] { return server.received().size() == paths.size() + 1; }));
    // remotePort names the client end of each connection, so distinct ports count the connections
    // used.
    QSet<int> connections;
    for (const HttpFixture::Received &request : server.received())
        connections.insert(request.remotePort);
    // A probe that cut its connection would need one each.
    EXPECT_LE(connections.size(), 2);
}

TEST_F(HttpTransferTest, DownloadStreamsTheFileByteForByte)
{
    // 3 MiB + 123 bytes of random data from the fixed seed 42: the content repeats from run to run
    // and no byte value is left out.
    QByteArray body(3 * MiB + 123, Qt::Uninitialized);
    QRandomGenerator random(42);
    for (char &c : body)
        c = char(random.bounded(256));
    server.file(u"/photo.jpg"_s, body);
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    StateLog log(transfer);
    transfer.Execute(server.url(u"/photo.jpg"_s), QStringLiteral("GET"), QStringLiteral("Accept: */*\r\n\r\n"));
    ASSERT_TRUE(awaitResponse(transfer, log));
    EXPECT_EQ(log.states, QList<int>{TransferState::ResponseCompleted});

    EXPECT_TRUE(readBody(transfer) == body);
    // Once the body is read, GetChunk keeps returning empty chunks.
    EXPECT_EQ(transfer.GetChunk(Limits::ChunkSize), QByteArray());
    EXPECT_EQ(transfer.statusCode(), 200);
    EXPECT_FALSE(transfer.failed());
}

TEST_F(HttpTransferTest, DownloadKeepsOnlyASmallBufferAhead)
{
    // Far beyond the test's run: the transfer stays open while nobody reads.
    Limits::IdleTimeoutMs = 600000;
    server.huge(u"/disc.iso"_s, 1024 * MiB);
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    StateLog log(transfer);
    transfer.Execute(server.url(u"/disc.iso"_s));
    ASSERT_TRUE(awaitResponse(transfer, log));
    // Reading one chunk shows the body had begun to arrive before the wait below.
    EXPECT_FALSE(transfer.GetChunk(Limits::ChunkSize).isEmpty());

    // While nobody reads, the server is held back: loopback would deliver the whole file meanwhile.
    EXPECT_FALSE(HttpFixture::waitUntil([&] { return server.bytesServed(u"/disc.iso"_s) > 64 * MiB; }, 1000));
    transfer.Cancel();
    // A cancelled download counts as failed, though nothing failed on the network.
    EXPECT_TRUE(transfer.failed());
}

TEST_F(HttpTransferTest, DownloadReportsWhatItCouldNotDeliverAsFailed)
{
    server.cutOff(u"/cut.jpg"_s, 5000);
    server.stall(u"/stalled.jpg"_s, 5000);
    server.notFound(u"/missing.jpg"_s, true);
    const struct {
        const char *path;
        QByteArray body;
        int status;
    } cases[] = {
        {"/cut.jpg", "0123456789", 200},
        {"/stalled.jpg", "0123456789", 200},
        // An error page is read like any body, but it is not the file.
        {"/missing.jpg", "not here", 404},
    };
    // For each case the bytes that did arrive are still handed out, but failed is set: a short
    // body and a 404 both leave the file undelivered.
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        StateLog log(transfer);
        transfer.Execute(server.url(QLatin1String(c.path)));
        ASSERT_TRUE(awaitResponse(transfer, log));
        EXPECT_EQ(readBody(transfer), c.body);
        EXPECT_EQ(transfer.statusCode(), c.status);
        EXPECT_TRUE(transfer.failed());
    }
}

TEST_F(HttpTransferTest, CancelEndsAWaitingGetChunk)
{
    // Far beyond the test's run: only the Cancel can end the wait.
    Limits::IdleTimeoutMs = 600000;
    server.stall(u"/stalled.jpg"_s, 5000);
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    StateLog log(transfer);
    transfer.Execute(server.url(u"/stalled.jpg"_s));
    ASSERT_TRUE(awaitResponse(transfer, log));
    // The stalled route has sent its first ten bytes; the next GetChunk blocks waiting for more.
    EXPECT_EQ(transfer.GetChunk(Limits::ChunkSize), QByteArray("0123456789"));

    // The timer can fire only if the blocking GetChunk processes events; Cancel then ends that
    // wait with an empty chunk.
    QTimer::singleShot(50, &transfer, [&] { transfer.Cancel(); });
    EXPECT_EQ(transfer.GetChunk(Limits::ChunkSize), QByteArray());
    EXPECT_FALSE(transfer.StillExecuting());
    EXPECT_TRUE(transfer.failed());
    EXPECT_EQ(transfer.GetChunk(Limits::ChunkSize), QByteArray());
    // Cancel adds no state: the only one is ResponseCompleted from before the read.
    EXPECT_EQ(log.states, QList<int>{TransferState::ResponseCompleted});
}

TEST_F(HttpTransferTest, ExecuteAbandonsTheRequestStillRunning)
{
    server.file(u"/second.jpg"_s, "second answer, the one asked for");
    for (auto purpose : {HttpTransfer::Purpose::Download, HttpTransfer::Purpose::HeaderProbe}) {
        // The purpose number in the path gives each loop its own gated route.
        const QString first = QStringLiteral("/first-%1.jpg").arg(int(purpose));
        SCOPED_TRACE(first.toStdString());
        server.gated(first, "first answer");
        HttpTransfer transfer(purpose);
        StateLog log(transfer);
        transfer.Execute(server.url(first));
        // Waiting until the server holds the first request makes the second Execute run while the
        // first is still unanswered.
        ASSERT_TRUE(HttpFixture::waitUntil([&] { return server.holding(first); }));
        transfer.Execute(server.url(u"/second.jpg"_s));
        ASSERT_TRUE(awaitResponse(transfer, log));

        // Let the first answer go out and give it every chance to arrive.
        server.release(first);
        ASSERT_TRUE(HttpFixture::waitUntil([&] { return server.hits(first) == 1; }));
        WaitFor([] { return false; }, 200);

        // The released first answer adds no state and replaces nothing: 32 is the length of the
        // second answer's body.
        EXPECT_EQ(log.states, QList<int>{TransferState::ResponseCompleted});
        EXPECT_TRUE(transfer.GetHeader().contains(QStringLiteral("Content-Length: 32\r\n")));
        if (purpose == HttpTransfer::Purpose::Download) {
            EXPECT_EQ(readBody(transfer), QByteArray("second answer, the one asked for"));
        }
    }
}

TEST_F(HttpTransferTest, ExchangeRequestRunsUntilItsWholeAnswerIsIn)
{
    // 512 KiB of text, a whole answer that does end.
    server.file(u"/submit"_s, QByteArray(512 * 1024, 'k'), "text/plain");
    server.endless(u"/endless"_s);
    const struct {
        const char *path;
        QList<int> states;
    } cases[] = {
        {"/submit", {TransferState::ResponseCompleted}},
        {"/endless", {TransferState::ResponseCompleted, TransferState::Error}},
    };
    HttpTransfer transfer(HttpTransfer::Purpose::Exchange);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        StateLog log(transfer);
        transfer.Execute(server.url(QLatin1String(c.path)));
        // Only idleness is awaited, since an Exchange goes on after reporting its first state.
        ASSERT_TRUE(WaitFor([&] { return !transfer.StillExecuting(); }, 30000));
        EXPECT_EQ(log.states, c.states);
        ASSERT_TRUE(HttpFixture::waitUntil([&] { return server.hits(QLatin1String(c.path)) == 1; }));
    }
}

TEST_F(HttpTransferTest, ProxyComesFromTheEnvironment)
{
    server.page(u"/page.html"_s, "direct");
    // The fixture also serves a page under the absolute address, which is the target a request
    // sent through a proxy carries.
    server.page(u"http://pictures.invalid/page.html"_s, "through the proxy");
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    {
        // Loopback never goes through a proxy, even a dead one.
        ScopedEnv proxy("http_proxy", closedUrl(QString()).toLatin1());
        EXPECT_EQ(transfer.OpenURL(server.url(u"/page.html"_s)), QStringLiteral("direct"));
    }
    {
        // The fixture itself acts as the proxy, so the request for pictures.invalid reaches it.
        ScopedEnv proxy("http_proxy", server.url().toLatin1());
        EXPECT_EQ(transfer.OpenURL(QStringLiteral("http://pictures.invalid/page.html")),
                  QStringLiteral("through the proxy"));
        EXPECT_TRUE(HttpFixture::waitUntil([&] { return server.hits(u"http://pictures.invalid/page.html"_s) == 1; }));

        // An exempt host is asked directly, and this one does not exist.
        ScopedEnv exempt("no_proxy", "localhost,.invalid");
        // no_proxy names ".invalid", so the host is asked directly; that name never resolves,
        // giving empty text and no new hit at the fixture.
        EXPECT_EQ(transfer.OpenURL(QStringLiteral("http://pictures.invalid/page.html")), QString());
        EXPECT_EQ(server.hits(u"http://pictures.invalid/page.html"_s), 1);
    }
}
} // namespace

namespace {
TEST_F(HttpTransferTest, RequestsAheadWaitingForAConnectionAreNotIdle)
{
    // Two connections, each answer after 200 ms: the third and fourth request wait 200 ms for a
    // connection, longer together with their answers than the idle limit.
    Limits::IdleTimeoutMs = 300;
    // The per-server connection count is shared by all instances and is set back to 1 at the end.
    HttpTransfer::setConnectionsPerServer(2);
    QList<HttpTransfer::Planned> planned;
    for (int i = 1; i <= 4; ++i) {
        const QString path = QStringLiteral("/f%1.jpg").arg(i);
        // Each route answers after 200 ms.
        server.slow(path, "file" + QByteArray::number(i), 200);
        planned.append({server.url(path), QString()});
    }
    QTemporaryDir spill;
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    // All four addresses are planned before any Execute, with a directory for spill files; Execute
    // is then called for each planned address in order.
    transfer.PlanAhead(planned, spill.path());
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        StateLog log(transfer);
        transfer.Execute(planned[i - 1].address);
        ASSERT_TRUE(awaitResponse(transfer, log));
        EXPECT_EQ(readBody(transfer), "file" + QByteArray::number(i));
        // On failure errorText is printed with the check.
        EXPECT_FALSE(transfer.failed()) << transfer.errorText().toStdString();
    }
    transfer.DropAhead();
    // DropAhead leaves no files, hidden ones included, in the spill directory.
    EXPECT_EQ(QDir(spill.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    HttpTransfer::setConnectionsPerServer(1);
}
} // namespace
