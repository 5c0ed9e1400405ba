/*
 * Runs the vantrel-grab program end to end through grab() against local HTTP servers and checks
 * what it prints, saves and returns. The reference is the list the window finds, obtained by
 * driving Engine through a recorded view. The program's output must equal it at any connection
 * count, including when answers come late and out of order. Other tests cover exit status 2 for
 * bad usage, status 1 for a start page or file that fails, signals that stop a scan or a download,
 * escaping of control characters, retries, and true picture sizes.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <httplib.h>

#include "core/constants.h"
#include "core/langtext.h"
#include "engine/engine.h"
#include "lists/downloadlistfile.h"
#include "scan/scandriver.h"
#include "support/faultserver.h"
#include "support/fixturesite.h"
#include "support/httpfixture.h"
#include "support/recordingview.h"
#include "grabrun.h"
#include "support/scriptedmessages.h"

namespace {
// Runs the window's scan without a window. The address and level go into the recorded view's
// controls, the scan button's handler runs on the engine, and the found entries are formatted as a
// download list. The level is written as -(level + 1), so level 0 becomes -1 and level 2 becomes
// -3.
QString windowScan(const QString &address, int level)
{
    RecordingView view;
    ScriptedMessages messages;
    Engine engine(&view);
    view.texts[Control::txtURL] = address;
    view.values[Control::scrLevel] = -(level + 1);
    ScanButtonClicked(engine);
    return FormatDownloadList(engine.found);
}

TEST(Grab, FindsTheSameListAsTheWindow)
{
    FixtureSite web;
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        const QString expected = windowScan(web.url(QStringLiteral("/index.htm")), level);
        // Guards against an empty reference, since two empty lists would also compare equal. The
        // trailing asterisk makes it match only a whole address followed by the next field.
        ASSERT_TRUE(expected.contains(web.url(QStringLiteral("/pics/a1.jpg*"))));
        const GrabRun run =
            grab({QStringLiteral("--level"), QString::number(level), web.url(QStringLiteral("/index.htm"))});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(QString::fromUtf8(run.out), expected);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    }
}

TEST(Grab, FindsTheSameListWithOneConnectionAsWithMany)
{
    FixtureSite web;
    const QString expected = windowScan(web.url(QStringLiteral("/index.htm")), 1);
    for (const char *connections : {"1", "8"}) {
        SCOPED_TRACE(connections);
        const GrabRun run = grab({QStringLiteral("--connections"), QLatin1String(connections), QStringLiteral("--level"),
                                  QStringLiteral("1"), web.url(QStringLiteral("/index.htm"))});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(QString::fromUtf8(run.out), expected);
    }
}

// A site whose answers come late and out of order: each after a random few milliseconds. Pictures
// repeat across pages, share names in different directories, go missing, and are linked as files.
class JitteredSite
{
public:
    // The index shows top.jpg and links six pages. Each page shows shared.jpg, five numbered
    // pictures, a same.jpg in its own directory and a gone picture that has no route, and it links
    // one big picture. The routed files a download reaches number 2 + 6 × 7 = 44, the count the
    // test below expects.
    JitteredSite()
    {
        QByteArray index = "<html><body><img src=\"/pics/top.jpg\">";
        for (int n = 1; n <= 6; ++n) {
            index += "<a href=\"/p" + QByteArray::number(n) + ".htm\">page</a>";
            QByteArray page = "<html><body><img src=\"/pics/shared.jpg\">";
            for (int k = 1; k <= 5; ++k)
                page += "<img src=\"/pics/" + QByteArray::number(n * 10 + k) + ".jpg\">";
            page += "<img src=\"/dir" + QByteArray::number(n) + "/same.jpg\"><img src=\"/pics/gone" +
                    QByteArray::number(n) + ".jpg\"><a href=\"/big/" + QByteArray::number(n) + ".jpg\">big</a>";
            add("/p" + QByteArray::number(n) + ".htm", page, "text/html");
            for (int k = 1; k <= 5; ++k)
                add("/pics/" + QByteArray::number(n * 10 + k) + ".jpg", QByteArray(100 * n + k, char('a' + k)));
            add("/dir" + QByteArray::number(n) + "/same.jpg", QByteArray(50 + n, 's'));
            // Page n's big picture is 20000 × n bytes, so page 6's is 120000 bytes.
            add("/big/" + QByteArray::number(n) + ".jpg", QByteArray(20000 * n, 'b'));
        }
        add("/index.htm", index, "text/html");
        add("/pics/top.jpg", "top");
        add("/pics/shared.jpg", "shared");
    }
    QString url(const QString &path) const { return web.url(path); }

private:
    void add(const QByteArray &path, const QByteArray &body, const char *type = "image/jpeg")
    {
        // The handler holds copies of body and type, and type points at string literals. Each
        // answer waits 0 to 14 milliseconds, because bounded(15) excludes 15, so parallel requests
        // finish in a varying order.
        web.route(QString::fromLatin1(path), [body, type](const httplib::Request &, httplib::Response &response) {
            QThread::msleep(QRandomGenerator::global()->bounded(15));
            response.set_content(body.toStdString(), type);
        });
    }
    HttpFixture web;
};

// Compares the list file, saved files, stdout and stderr of a one-connection run with runs at four
// and eight connections. Each count runs three rounds, because the random delays give a different
// order each time.
TEST(Grab, RequestsAheadGiveTheSameListAndFilesAsOneAtATime)
{
    JitteredSite web;
    struct Result {
        QByteArray out, err, list;
        QMap<QString, QByteArray> files;
    };
    const auto run = [&](const char *connections) {
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("found.dllist"));
        const QString target = dir.filePath(QStringLiteral("files"));
        const GrabRun grabbed =
            grab({QStringLiteral("--connections"), QLatin1String(connections), QStringLiteral("--level"),
                  QStringLiteral("2"), QStringLiteral("--download"), target, QStringLiteral("--list"), list,
                  web.url(QStringLiteral("/index.htm"))});
        QFile file(list);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // The list file and the downloaded tree are read before the lambda returns, because the
        // temporary directory is deleted when dir goes out of scope.
        return Result{grabbed.out, grabbed.err, file.readAll(), tree(target)};
    };
    const Result one = run("1");
    // On failure, prints the saved paths to show which of the 44 expected files were missing or
    // extra.
    ASSERT_EQ(one.files.size(), 44) << one.files.keys().join(u' ').toStdString();
    for (const char *connections : {"4", "8"}) {
        SCOPED_TRACE(connections);
        for (int round = 0; round < 3; ++round) {
            const Result many = run(connections);
            EXPECT_EQ(many.list, one.list);
            EXPECT_EQ(many.files, one.files);
            EXPECT_EQ(many.out, one.out);
            EXPECT_EQ(many.err, one.err);
        }
    }
}

// With --list, the found list goes to the file and nothing goes to standard output. Lines end in
// CR LF, and an entry is the address followed by an asterisk.
TEST(Grab, WritesTheListToAFile)
{
    FixtureSite web;
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("found.dllist"));
    const GrabRun run = grab({QStringLiteral("--level"), QStringLiteral("0"), QStringLiteral("--list"), list,
                              web.url(QStringLiteral("/index.htm"))});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty());
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.endsWith("\r\n"));
    EXPECT_TRUE(text.contains(web.url(QStringLiteral("/pics/a1.jpg")).toUtf8() + '*'));
}

// Each case must exit with status 2, print nothing on standard output and name the problem on
// standard error. The cases are a missing address, a level of 50, an option without its value, an
// unknown option, a connection count out of range or not a number, and an argument that is not an
// address, which is quoted back.
TEST(Grab, RejectsBadUsageAndInvalidAddressesWithStatusTwo)
{
    const struct {
        QStringList arguments;
        const char *stderrHolds;
    } cases[] = {
        {{}, "usage:"},
        {{QStringLiteral("--level"), QStringLiteral("50"), QStringLiteral("http://a.xy/")}, "usage:"},
        {{QStringLiteral("--level")}, "usage:"},
        {{QStringLiteral("--frobnicate"), QStringLiteral("http://a.xy/")}, "usage:"},
        {{QStringLiteral("--connections"), QStringLiteral("0"), QStringLiteral("http://a.xy/")},
         "--connections takes a number from 1 to 16"},
        {{QStringLiteral("--connections"), QStringLiteral("-1"), QStringLiteral("http://a.xy/")},
         "--connections takes a number from 1 to 16"},
        {{QStringLiteral("--connections"), QStringLiteral("abc"), QStringLiteral("http://a.xy/")},
         "--connections takes a number from 1 to 16"},
        {{QStringLiteral("--connections"), QStringLiteral("100"), QStringLiteral("http://a.xy/")},
         "--connections takes a number from 1 to 16"},
        {{QStringLiteral("http://a.xy/"), QStringLiteral("--connections")}, "--connections needs a value"},
        {{QStringLiteral("http://a.xy/"), QStringLiteral("x")}, "\"x\""},
        {{QStringLiteral("a.xy")}, "\"a.xy\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const GrabRun run = grab(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(c.stderrHolds)) << run.err.constData();
    }
}

// Help exits with 0 and lists these options, with their value placeholders, on standard output.
TEST(Grab, HelpExplainsTheOptions)
{
    const GrabRun run = grab({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    for (const char *option :
         {"--level N", "--level-only", "--server-only", "--no-probe", "--connections N", "--list FILE"})
        EXPECT_TRUE(run.out.contains(option)) << option;
}

TEST(Grab, VersionNamesTheProgramAndItsVersion)
{
    const GrabRun run = grab({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0);
    // Version prints exactly one line: the program name and major.minor.revision from the product
    // constants.
    EXPECT_EQ(QString::fromUtf8(run.out), QStringLiteral("vantrel-grab %1.%2.%3\n")
                                              .arg(Product::VersionMajor)
                                              .arg(Product::VersionMinor)
                                              .arg(Product::VersionRevision));
    EXPECT_TRUE(run.err.isEmpty());
}

// Ctrl+C, and the requests to end that a session or a service manager sends.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Two start addresses go in one argument, joined by ';'. The second is a gated page whose request
// the server holds, so the signal arrives while the program waits on it. The run must still exit
// with 0 and print what it found from the first address.
TEST(Grab, InterruptStopsTheScanAndStillWritesTheList)
{
    FixtureSite web;
    for (int signal : StopSignals) {
        SCOPED_TRACE(signal);
        const QString gate = QStringLiteral("/gate%1/page.htm").arg(signal);
        web.site.gated(gate, QByteArray("<img src=\"/pics/a1.jpg\">"));
        const GrabRun run = grab({QStringLiteral("--level"), QStringLiteral("1"),
                                  web.url(QStringLiteral("/index.htm")) + QStringLiteral(";") + web.url(gate)},
                                 [&](QProcess &process) {
                                     // Sends the signal only after the gated request has reached
                                     // the server, so it interrupts the held second scan rather
                                     // than the first one.
                                     ASSERT_TRUE(HttpFixture::waitUntil([&] { return web.site.holding(gate); }));
                                     ::kill(pid_t(process.processId()), signal);
                                 });
        // Lets the held request answer, so the fixture's handler is not left blocked into the next
        // signal's round.
        web.site.release(gate);
        EXPECT_EQ(run.exitCode, 0);
        // The first address was scanned in full before the second one hung.
        EXPECT_TRUE(run.out.contains(web.url(QStringLiteral("/gallery/g1.jpg")).toUtf8()));
    }
}

// Interrupts a download whose body has stalled. The run must exit with 0, leave no file in the
// directory (hidden ones included) and still list the stalled address. With one connection,
// /after.jpg must never be requested.
TEST(Grab, InterruptDuringADownloadLeavesNoFileAndSendsNoFurtherRequest)
{
    HttpFixture server;
    std::atomic<int> afterRequests{0};
    server.route(QStringLiteral("/after.jpg"), [&](const httplib::Request &, httplib::Response &res) {
        // Counted across all rounds, and atomic because the server answers on its own threads.
        ++afterRequests;
        res.set_content("after", "image/jpeg");
    });
    // With more connections the next file is fetched ahead, before the signal: only its temporary
    // file must go.
    for (const char *connections : {"1", "4"}) {
        for (int signal : StopSignals) {
            SCOPED_TRACE(signal);
            SCOPED_TRACE(connections);
            // The first file sends a few bytes of its announced length and then nothing.
            const QString stalled = QStringLiteral("/stall%1-%2.jpg").arg(signal).arg(QLatin1String(connections));
            server.stall(stalled, 100000);
            // The names carry the signal and connection count, so each round uses fresh routes on
            // the shared server.
            const QString page = QStringLiteral("/page%1-%2.htm").arg(signal).arg(QLatin1String(connections));
            server.page(page, (QStringLiteral("<img src=\"") + stalled + QStringLiteral("\"><img src=\"/after.jpg\">"))
                                  .toUtf8());
            QTemporaryDir dir;
            const GrabRun run = grab({QStringLiteral("--connections"), QLatin1String(connections), QStringLiteral("--level"),
                                      QStringLiteral("0"), QStringLiteral("--no-probe"), QStringLiteral("--download"),
                                      dir.path(), server.url(page)},
                                     [&](QProcess &process) {
                                         ASSERT_TRUE(
                                             HttpFixture::waitUntil([&] { return server.bytesServed(stalled) > 0; }));
                                         // Time for the body's first bytes to reach the file.
                                         QThread::msleep(200);
                                         ::kill(pid_t(process.processId()), signal);
                                     });
            EXPECT_EQ(run.exitCode, 0) << run.err.constData();
            // QDir::Hidden is included so that a partial file whose name begins with a dot would
            // still fail the check.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
            EXPECT_TRUE(run.out.contains(server.url(stalled).toUtf8()));
        }
        // With four connections /after.jpg may already have been fetched ahead, so its count is
        // checked only for one connection.
        if (QLatin1String(connections) == QLatin1String("1")) {
            EXPECT_EQ(afterRequests, 0);
        }
    }
}

// A start page that fails must give exit status 1 and exactly one standard-error line:
// 'vantrel-grab: <address>: ' followed by the reason. The cases are an HTTP error, a refused
// connection and a host name that does not resolve.
TEST(Grab, AStartPageThatCannotBeReadIsNamedWithItsReasonAndGivesStatusOne)
{
    HttpFixture server;
    server.notFound(QStringLiteral("/gone.htm"), true);
    // Takes the port of a fixture that is torn down at once, so the grab connects to a port whose
    // server has already closed.
    const int closedPort = [] {
        HttpFixture gone;
        return gone.port();
    }();
    const struct {
        QString address;
        const char *reason;
    } cases[] = {
        {server.url(QStringLiteral("/gone.htm")), "HTTP 404 Not Found"},
        // The network's own words come in the language of the language file.
        {QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), "refused|verweigert"},
        {QStringLiteral("http://nohost.invalid/"), "not found|nicht gefunden"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const GrabRun run = grab({QStringLiteral("--level"), QStringLiteral("1"), c.address});
        EXPECT_EQ(run.exitCode, 1);
        const QStringList lines = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << run.err.constData();
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("vantrel-grab: ") + c.address + QStringLiteral(": ")));
        // Each reason is a regular expression matched without regard to case, with alternatives
        // covering the English and German wording of the network error.
        const QRegularExpression reason(QLatin1String(c.reason), QRegularExpression::CaseInsensitiveOption);
        EXPECT_TRUE(lines.first().contains(reason)) << run.err.constData();
    }
}

// The picture address holds ESC and BEL bytes and no route serves it, so the download fails with
// 404 and exit status 1. Both the list line and the error line must show these bytes
// percent-encoded as %1B and %07. No byte below 0x20 other than CR and LF may appear in either
// output.
TEST(Grab, ControlCharactersOfAnAddressAreNeverPrintedRaw)
{
    HttpFixture server;
    server.page(QStringLiteral("/esc.htm"), "<img src=\"/f/a\x1b[31mred\x07.jpg\">");
    QTemporaryDir dir;
    const GrabRun run = grab({QStringLiteral("--level"), QStringLiteral("0"), QStringLiteral("--no-probe"),
                              QStringLiteral("--download"), dir.path(), server.url(QStringLiteral("/esc.htm"))});
    EXPECT_EQ(run.exitCode, 1);
    const QByteArray escaped = server.url(QStringLiteral("/f/a%1B[31mred%07.jpg")).toUtf8();
    EXPECT_TRUE(run.out.startsWith(escaped + '*')) << run.out.constData();
    EXPECT_TRUE(run.err.contains("vantrel-grab: " + escaped + ": HTTP 404")) << run.err.constData();
    for (const QByteArray &output : {run.out, run.err})
        for (char c : output)
            EXPECT_TRUE(uchar(c) >= 0x20 || c == '\r' || c == '\n') << int(c);
}
} // namespace

namespace {
// Each listed file must be saved under its last path segment, in a target directory the program
// creates two levels deep. It must equal byte for byte what the fixture serves, and be requested
// exactly once, only with GET, on the server its address names. The tree must hold no other files.
TEST(Grab, DownloadsEveryFoundFileByteForByteWithOneRequestEach)
{
    FixtureSite web;
    // The size probe's answer is the download: each file is asked for once, with GET.
    for (const char *connections : {"1", "4"}) {
        SCOPED_TRACE(connections);
        // Clears both servers' request logs, so the second round's check sees only its own
        // requests.
        web.site.clearReceived();
        web.other.clearReceived();
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("new/sub"));
        const GrabRun run =
            grab({QStringLiteral("--connections"), QLatin1String(connections), QStringLiteral("--level"),
                  QStringLiteral("1"), QStringLiteral("--download"), target, web.url(QStringLiteral("/index.htm"))});
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        const QStringList lines = QString::fromUtf8(run.out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 5);
        for (const QString &line : lines) {
            const QString address = line.section(u'*', 0, 0);
            SCOPED_TRACE(address.toStdString());
            QFile saved(target + u'/' + address.section(u'/', -1));
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            const QString path = QUrl(address).path();
            EXPECT_EQ(saved.readAll(), FixtureSite::PictureBody(path, web.sizeOf(address)));
            // Addresses that start with the site's own base URL were served by web.site, and any
            // other by web.other.
            const HttpFixture &server = address.startsWith(web.url(QString())) ? web.site : web.other;
            QStringList methods;
            for (const HttpFixture::Received &r : server.received())
                if (r.path == path)
                    methods.append(r.method);
            EXPECT_EQ(methods, QStringList{QStringLiteral("GET")});
        }
        EXPECT_EQ(tree(target).size(), lines.size());
    }
}

// One of the two pictures has no route. The other is still saved and the missing one leaves no
// file. Standard error names its 404 and gives a '1 of 2' count, and the status is 1.
TEST(Grab, AFileThatCannotBeDownloadedGivesStatusOne)
{
    FixtureSite web;
    web.site.page(QStringLiteral("/broken.htm"), QByteArray("<img src=\"pics/a1.jpg\"><img src=\"faults/gone.jpg\">"));
    QTemporaryDir dir;
    const GrabRun run = grab({QStringLiteral("--level"), QStringLiteral("0"), QStringLiteral("--download"), dir.path(),
                              web.url(QStringLiteral("/broken.htm"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("vantrel-grab: " + web.url(QStringLiteral("/faults/gone.jpg")).toUtf8() +
                                 ": HTTP 404 Not Found\n"))
        << run.err.constData();
    EXPECT_TRUE(run.err.contains("1 of 2")) << run.err.constData();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("a1.jpg"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gone.jpg"))));
}
} // namespace

// Replays a stored real article page with its CDN host pointed at a local server. It checks that
// --modern with --server-only lists and downloads exactly the distinct pictures under /media that
// the page links with a query string.
TEST(GrabModern, ListsAndDownloadsTheCdnPicturesOfARealPage)
{
    QFile source(QStringLiteral(VANTREL_CORPUS_DIR "/pages/rd-citylab-1/index.html"));
    if (!source.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the page corpus is not beside the clone";
    // The page's CDN becomes a local server that serves every picture the page names there.
    HttpFixture site;
    QByteArray html = source.readAll();
    html.replace("https://cdn.citylab.com", site.url().toUtf8());
    site.page(QStringLiteral("/article.htm"), html);
    // Captures the path from /media up to a .jpg or .png extension directly followed by '?', on
    // the local server only. The set drops pictures the page names more than once.
    static const QRegularExpression picture(QRegularExpression::escape(site.url()) +
                                            QStringLiteral(R"((/media/[^"'\s?)]+\.(?:jpg|png))\?)"));
    QSet<QString> paths;
    for (const QRegularExpressionMatch &m : picture.globalMatch(QString::fromUtf8(html)))
        paths.insert(m.captured(1));
    ASSERT_GE(paths.size(), 10);
    // Serves each found path as 64 bytes of 'c', which is why the size field in the list reads 64.
    for (const QString &path : paths)
        site.file(path, QByteArray(64, 'c'));

    QTemporaryDir dir;
    const GrabRun run = grab({QStringLiteral("--modern"), QStringLiteral("--level"), QStringLiteral("1"),
                              QStringLiteral("--server-only"), QStringLiteral("--download"), dir.path(),
                              site.url(QStringLiteral("/article.htm"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    const QStringList rows = QString::fromUtf8(run.out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(rows.size(), paths.size());
    // The listed address keeps its query string, and the 64 after it is the served size.
    EXPECT_TRUE(run.out.contains("/300.jpg?mod=1556645448*64*"));
    // Every picture came over, named without its query.
    QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    // Walks every saved file, subdirectories included, and checks that no saved name carries the
    // query's '?'.
    for (; files.hasNext(); ++count)
        EXPECT_FALSE(files.next().contains(u'?'));
    EXPECT_EQ(count, paths.size());
}

namespace {
// The fault server answers in order: the page, then a 503 with Retry-After 0 for busy.jpg, then
// busy.jpg itself. With --retries 3, the one retry must be reported as a single standard-error
// line. The file must be saved with its four bytes, and the status stays 0.
TEST(GrabRetries, EachRetryIsNamedOnStandardErrorAndTheFileIsSaved)
{
    const QByteArray page = "<img src=\"busy.jpg\">";
    FaultServer faults({
        {"index.htm", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n", page},
        {"busy.jpg", "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 0\r\nContent-Length: 0\r\n\r\n", {}},
        {"busy.jpg", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n", "busy"},
    });
    QTemporaryDir dir;
    const GrabRun run = grab({QStringLiteral("--no-probe"), QStringLiteral("--level"), QStringLiteral("0"),
                              QStringLiteral("--retries"), QStringLiteral("3"), QStringLiteral("--download"), dir.path(),
                              faults.url(QStringLiteral("index.htm"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    const QStringList lines = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << run.err.constData();
    EXPECT_EQ(lines.first(), QStringLiteral("vantrel-grab: ") + faults.url(QStringLiteral("busy.jpg")) +
                                 QStringLiteral(": retry 1 of 3 in 0.0 s: HTTP 503 Service Unavailable"));
    QFile saved(dir.path() + QStringLiteral("/busy.jpg"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "busy");
}

// A list entry reads address*size*page*height*width. The file is 10 header bytes plus 100 zeros,
// so its size is 110. Without the flag, the tag's height 2 and width 1 give *2*1;
// --true-dimensions replaces them with the header's 19 and 47.
TEST(GrabTrueDimensions, TheListCarriesThePicturesTrueSize)
{
    HttpFixture server;
    // A GIF header of 47 x 19 pixels, whatever the tag says.
    const QByteArray gif = QByteArray("GIF89a\x2f\x00\x13\x00", 10) + QByteArray(100, '\0');
    server.file(QStringLiteral("/pic.gif"), gif, "image/gif");
    server.page(QStringLiteral("/index.htm"), "<img src=\"pic.gif\" width=\"1\" height=\"2\">");
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        QStringList arguments{QStringLiteral("--level"), QStringLiteral("0"), server.url(QStringLiteral("/index.htm"))};
        if (on)
            arguments.prepend(QStringLiteral("--true-dimensions"));
        const GrabRun run = grab(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        const QString line = server.url(QStringLiteral("/pic.gif")) + QStringLiteral("*110*") +
                             server.url(QStringLiteral("/index.htm")) + (on ? QStringLiteral("*19*47") : QStringLiteral("*2*1"));
        EXPECT_TRUE(QString::fromUtf8(run.out).contains(line)) << run.out.constData();
    }
}
} // namespace
