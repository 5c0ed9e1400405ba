#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <csignal>

#include "core/constants.h"
#include "core/langtext.h"
#include "engine/engine.h"
#include "lists/downloadlistfile.h"
#include "scan/scandriver.h"
#include "support/fixturesite.h"
#include "support/recordingview.h"
#include "support/scriptedmessages.h"

namespace {
struct GrabRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs vantrel-grab on the test's own settings store; the program finds its language files beside
// itself in the build tree.
GrabRun grab(const QStringList &arguments, const std::function<void(QProcess &)> &whileRunning = {})
{
    QProcess process;
    process.start(QStringLiteral(VANTREL_GRAB), arguments);
    EXPECT_TRUE(process.waitForStarted());
    if (whileRunning)
        whileRunning(process);
    // The servers answer from their own threads, so the event loop may block here.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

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
        ASSERT_TRUE(expected.contains(web.url(QStringLiteral("/pics/a1.jpg*"))));
        const GrabRun run =
            grab({QStringLiteral("--level"), QString::number(level), web.url(QStringLiteral("/index.htm"))});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(QString::fromUtf8(run.out), expected);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    }
}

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

TEST(Grab, HelpExplainsTheOptions)
{
    const GrabRun run = grab({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    for (const char *option : {"--level N", "--level-only", "--server-only", "--no-probe", "--list FILE"})
        EXPECT_TRUE(run.out.contains(option)) << option;
}

TEST(Grab, VersionNamesTheProgramAndItsVersion)
{
    const GrabRun run = grab({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(run.out), QStringLiteral("vantrel-grab %1.%2.%3\n")
                                              .arg(Product::VersionMajor)
                                              .arg(Product::VersionMinor)
                                              .arg(Product::VersionRevision));
    EXPECT_TRUE(run.err.isEmpty());
}

TEST(Grab, InterruptStopsTheScanAndStillWritesTheList)
{
    FixtureSite web;
    web.site.gated(QStringLiteral("/gate/page.htm"), QByteArray("<img src=\"/pics/a1.jpg\">"));
    const GrabRun run = grab(
        {QStringLiteral("--level"), QStringLiteral("1"),
         web.url(QStringLiteral("/index.htm")) + QStringLiteral(";") + web.url(QStringLiteral("/gate/page.htm"))},
        [&](QProcess &process) {
            ASSERT_TRUE(HttpFixture::waitUntil([&] { return web.site.holding(QStringLiteral("/gate/page.htm")); }));
            ::kill(pid_t(process.processId()), SIGINT);
        });
    web.site.release(QStringLiteral("/gate/page.htm"));
    EXPECT_EQ(run.exitCode, 0);
    // The first address was scanned in full before the second one hung.
    EXPECT_TRUE(run.out.contains(web.url(QStringLiteral("/gallery/g1.jpg")).toUtf8()));
}
} // namespace

namespace {
TEST(Grab, DownloadsEveryFoundFileByteForByte)
{
    FixtureSite web;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("new/sub"));
    const GrabRun run = grab({QStringLiteral("--level"), QStringLiteral("1"), QStringLiteral("--download"), target,
                              web.url(QStringLiteral("/index.htm"))});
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
    }
}

TEST(Grab, AFileThatCannotBeDownloadedGivesStatusOne)
{
    FixtureSite web;
    web.site.page(QStringLiteral("/broken.htm"), QByteArray("<img src=\"pics/a1.jpg\"><img src=\"faults/gone.jpg\">"));
    QTemporaryDir dir;
    const GrabRun run = grab({QStringLiteral("--level"), QStringLiteral("0"), QStringLiteral("--download"), dir.path(),
                              web.url(QStringLiteral("/broken.htm"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("1 of 2")) << run.err.constData();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("a1.jpg"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gone.jpg"))));
}
} // namespace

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
    static const QRegularExpression picture(QRegularExpression::escape(site.url()) +
                                            QStringLiteral(R"((/media/[^"'\s?)]+\.(?:jpg|png))\?)"));
    QSet<QString> paths;
    for (const QRegularExpressionMatch &m : picture.globalMatch(QString::fromUtf8(html)))
        paths.insert(m.captured(1));
    ASSERT_GE(paths.size(), 10);
    for (const QString &path : paths)
        site.file(path, QByteArray(64, 'c'));

    QTemporaryDir dir;
    const GrabRun run = grab({QStringLiteral("--modern"), QStringLiteral("--level"), QStringLiteral("1"),
                              QStringLiteral("--server-only"), QStringLiteral("--download"), dir.path(),
                              site.url(QStringLiteral("/article.htm"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    const QStringList rows = QString::fromUtf8(run.out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(rows.size(), paths.size());
    EXPECT_TRUE(run.out.contains("/300.jpg?mod=1556645448*64*"));
    // Every picture came over, named without its query.
    QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    for (; files.hasNext(); ++count)
        EXPECT_FALSE(files.next().contains(u'?'));
    EXPECT_EQ(count, paths.size());
}
