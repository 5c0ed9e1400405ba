/*
 * Runs whole downloads through DownloadSelected against the HttpFixture server, checking what the
 * server received and what ends up on disk. It also checks the log lines, the failure list, the
 * status lines, the captions and progress values, and the labels the view records. Transfer turns
 * off Notify and sets SameName to 0 for every test. Its saving helper builds the expected " -
 * Saving" log line, with two slashes between the output directory and the name. Tests that stop a
 * run press the grab button from view callbacks or timers, which fire while DownloadSelected runs.
 */
#include <QTimer>
#include <httplib.h>

#include "download/downloaddriver.h"
#include "download/transferfile.h"
#include "downloadfixture.h"

namespace {
class Transfer : public DownloadTest
{
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        Key::Notify.save(0);
        Key::SameName.save(0);
    }
    QString saving(const QString &path, const QString &name) const
    {
        // The doubled slash is part of the expected line, not a typo in the test.
        return QStringLiteral(" - Saving ") + url(path) + QStringLiteral(" as ") + out + QStringLiteral("//") + name;
    }
};

TEST_F(Transfer, TheRequestNamesItsPageAndTheStatusNamesFileAndServer)
{
    server.file(QStringLiteral("/pic.gif"), "GIF89a", "image/gif");
    addRow(QStringLiteral("/pic.gif"));
    DownloadSelected(engine);

    ASSERT_EQ(server.received().size(), 1);
    EXPECT_EQ(server.received().first().referer, url(QStringLiteral("/page.html")));
    EXPECT_EQ(server.received().first().accept, QStringLiteral("*/*"));
    ASSERT_FALSE(view.statusLines.isEmpty());
    // While the file loads, the first status line names the file and host:port. The last one
    // clears the status.
    EXPECT_EQ(view.statusLines.first(), QStringLiteral("pic.gif @ 127.0.0.1:") + QString::number(server.port()));
    EXPECT_EQ(view.statusLines.last(), QString());
    EXPECT_EQ(contents(out + QStringLiteral("/pic.gif")), "GIF89a");
    EXPECT_EQ(logMessages(), QStringList{saving(QStringLiteral("/pic.gif"), QStringLiteral("pic.gif"))});
}

TEST_F(Transfer, AFailedTransferLeavesNoFileAndNoLogLineAndIsNotCounted)
{
    struct Case {
        const char *what;
        std::function<void(HttpFixture &, const QString &)> serve;
    };
    // Each failure kind is served both for a file that already exists and for a new one. A good
    // file follows in the same run.
    const Case cases[] = {
        {"not found",
         [](HttpFixture &s, const QString &p) {
             s.notFound(p, true);
         }},
        {"cut off",
         [](HttpFixture &s, const QString &p) {
             s.cutOff(p, 100000);
         }},
        {"no answer in time",
         [](HttpFixture &s, const QString &p) {
             s.hang(p);
         }},
        {"server error",
         [](HttpFixture &s, const QString &p) {
             s.route(p, [](const httplib::Request &, httplib::Response &res) {
                 res.status = 500;
                 res.set_content("broken", "text/plain");
             });
         }},
    };
    // Timeouts come after 300 ms, so the hanging case fails quickly.
    Limits::ResponseWaitMs = 300;
    // The loaded-files label keeps its count after the run.
    Key::ResetBar.save(0);
    Key::Mode.save(QStringLiteral("Advanced"));
    Key::chkClearList.save(1);
    server.file(QStringLiteral("/good.gif"), "good", "image/gif");
    // n numbers each case's paths, so no two cases share a route on the same server.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString existing = QStringLiteral("/old%1.gif").arg(n);
        const QString fresh = QStringLiteral("/new%1.gif").arg(n++);
        c.serve(server, existing);
        c.serve(server, fresh);
        write(out + existing, "old bytes");
        // good.gif is removed before the snapshot so it downloads afresh each pass and can be
        // dropped from the after-listing.
        QFile::remove(out + QStringLiteral("/good.gif"));
        const QStringList before = filesBelow(out);
        // Deleting the log makes logMessages show only this pass.
        QFile::remove(LogFilePath());
        engine.found.clear();
        addRow(existing, QStringLiteral("100000"));
        addRow(fresh, QStringLiteral("100000"));
        addRow(QStringLiteral("/good.gif"), QStringLiteral("4"));
        DownloadSelected(engine);

        EXPECT_EQ(contents(out + existing), "old bytes");
        QStringList after = filesBelow(out);
        after.removeAll(QStringLiteral("good.gif"));
        EXPECT_EQ(after, before);
        EXPECT_EQ(logMessages(), QStringList{saving(QStringLiteral("/good.gif"), QStringLiteral("good.gif"))});
        // Three rows were tried and only good.gif was loaded.
        EXPECT_EQ(view.texts.value(Control::lblDownloadedPics), QStringLiteral("1/3"));
        // The failed rows stay in the list; the downloaded one leaves it.
        EXPECT_EQ(rowAddresses(), (QStringList{url(existing), url(fresh)}));
        // A failed file's status line starts with the cross mark.
        EXPECT_TRUE(view.statusLines.contains(QStringLiteral("\u2717 new%1.gif").arg(n - 1)));
    }
}

TEST_F(Transfer, AnEmptyAnswerLeavesAnExistingFileAsItWas)
{
    struct Case {
        const char *sameName;
        int requests;
        const char *loaded;
    };
    // SameName "0" and "1" fetch the empty answer and count it as loaded. SameName "2" makes no
    // request at all, so nothing is loaded.
    const Case cases[] = {{"0", 1, "1/1"}, {"1", 1, "1/1"}, {"2", 0, "0/1"}};
    server.file(QStringLiteral("/pic.gif"), QByteArray(), "image/gif");
    server.file(QStringLiteral("/new.gif"), QByteArray(), "image/gif");
    Key::ResetBar.save(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sameName);
        Key::SameName.save(QString::fromUtf8(c.sameName));
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QFile::remove(LogFilePath());
        server.clearReceived();
        write(out + QStringLiteral("/pic.gif"), "old bytes");
        engine.found.clear();
        addRow(QStringLiteral("/pic.gif"));
        DownloadSelected(engine);

        // The fixture logs a request just after its answer went out.
        HttpFixture::waitUntil([&] { return server.hits(QStringLiteral("/pic.gif")) >= c.requests; }, 2000);
        EXPECT_EQ(server.hits(QStringLiteral("/pic.gif")), c.requests);
        EXPECT_EQ(filesBelow(out), QStringList{QStringLiteral("pic.gif")});
        EXPECT_EQ(contents(out + QStringLiteral("/pic.gif")), "old bytes");
        // The file was left as it was, so nothing is logged as saved.
        EXPECT_TRUE(logLines().isEmpty());
        EXPECT_EQ(view.texts.value(Control::lblDownloadedPics), QLatin1String(c.loaded));
    }
    // A file that did not exist is made, empty.
    engine.found.clear();
    addRow(QStringLiteral("/new.gif"));
    DownloadSelected(engine);
    EXPECT_EQ(filesBelow(out), (QStringList{QStringLiteral("new.gif"), QStringLiteral("pic.gif")}));
    // Where nothing existed, an empty answer still gives an empty file and a Saving line.
    EXPECT_EQ(contents(out + QStringLiteral("/new.gif")), QByteArray());
    EXPECT_EQ(logMessages(), QStringList{saving(QStringLiteral("/new.gif"), QStringLiteral("new.gif"))});
}

TEST_F(Transfer, AFailedTransferMovesNoExistingFileAside)
{
    const std::function<void(HttpFixture &, const QString &)> failures[] = {
        [](HttpFixture &s, const QString &p) { s.notFound(p, true); },
        [](HttpFixture &s, const QString &p) { s.hang(p); },
    };
    Limits::ResponseWaitMs = 300;
    // Listings before and after must match, so no renamed copy of the old file may appear even
    // though the transfer failed.
    Key::SameName.save(1);
    int n = 0;
    for (const auto &serve : failures) {
        SCOPED_TRACE(n);
        const QString path = QStringLiteral("/pic%1.gif").arg(n++);
        serve(server, path);
        write(out + path, "old bytes");
        const QStringList before = filesBelow(out);
        engine.found.clear();
        addRow(path);
        DownloadSelected(engine);
        EXPECT_EQ(filesBelow(out), before);
        EXPECT_EQ(contents(out + path), "old bytes");
    }
}

TEST_F(Transfer, EveryFailedFileIsReportedWithItsReason)
{
    server.notFound(QStringLiteral("/missing.gif"), true);
    server.route(QStringLiteral("/broken.gif"), [](const httplib::Request &, httplib::Response &res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    server.hang(QStringLiteral("/silent.gif"));
    server.file(QStringLiteral("/good.gif"), "good", "image/gif");
    // A port on which nobody listens any more.
    const int closedPort = [] {
        HttpFixture gone;
        return gone.port();
    }();
    Limits::ResponseWaitMs = 300;
    // Rows are added in this order, and failures are reported in the same order. good.gif gives no
    // failure, so four failures come from five rows.
    for (const char *path : {"/missing.gif", "/broken.gif", "/silent.gif", "/good.gif"})
        addRow(QString::fromUtf8(path));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/refused.gif").arg(closedPort);
    engine.found.appendRow(FoundFile{refused, url(QStringLiteral("/")), QStringLiteral("1"), {}, {}}, refused, true);
    DownloadSelected(engine);

    ASSERT_EQ(view.failures.size(), 4);
    EXPECT_EQ(view.failures.at(0),
              qMakePair(url(QStringLiteral("/missing.gif")), QStringLiteral("HTTP 404 Not Found")));
    EXPECT_EQ(view.failures.at(1),
              qMakePair(url(QStringLiteral("/broken.gif")), QStringLiteral("HTTP 500 Internal Server Error")));
    EXPECT_EQ(view.failures.at(2),
              qMakePair(url(QStringLiteral("/silent.gif")), QStringLiteral("no answer within 0.3 s")));
    EXPECT_EQ(view.failures.at(3).first, refused);
    // The wording of a refused connection comes from the network layer, so only the word "refused"
    // is checked.
    EXPECT_TRUE(view.failures.at(3).second.contains(QLatin1String("refused"), Qt::CaseInsensitive))
        << qPrintable(view.failures.at(3).second);

    // A directory that cannot be made: a file stands where the per-site directory belongs.
    view.failures.clear();
    Key::CreateNewDir.save(1);
    write(out + QStringLiteral("/127.0.0.1") + QString::number(server.port()), "a file");
    engine.found.clear();
    addRow(QStringLiteral("/good.gif"));
    DownloadSelected(engine);
    ASSERT_EQ(view.failures.size(), 1);
    EXPECT_TRUE(view.failures.at(0).second.startsWith(QLatin1String("cannot write ")))
        << qPrintable(view.failures.at(0).second);
}

TEST_F(Transfer, AStopWhileWaitingForTheServerWritesNothingAndAsksNothing)
{
    // The answer is held back 10 s, far longer than the run should take once stopped.
    server.slow(QStringLiteral("/slow.gif"), "late", 10000);
    Key::Notify.save(1);
    write(out + QStringLiteral("/slow.gif"), "old bytes");
    addRow(QStringLiteral("/slow.gif"));
    // The stop button, pressed while the download waits for the answer.
    view.onStatus = [this] {
        QTimer::singleShot(0, &engine, [this] { GrabButtonClicked(engine); });
    };
    DownloadSelected(engine);

    EXPECT_EQ(filesBelow(out), QStringList{QStringLiteral("slow.gif")});
    EXPECT_EQ(contents(out + QStringLiteral("/slow.gif")), "old bytes");
    EXPECT_TRUE(logLines().isEmpty());
    // With Notify on, the stop shows exactly one information message.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, QStringLiteral("#122"));
    EXPECT_EQ(messages.shown.first().icon, MsgIcon::Information);
    EXPECT_EQ(view.texts.value(Control::cmdGrab), QStringLiteral("#124"));
    EXPECT_FALSE(engine.flags.IsDownloading);
}

TEST_F(Transfer, AStopDuringTheBodyKeepsTheOldFileAndEndsTheRun)
{
    const qint64 size = 8 * 1024 * 1024;
    server.huge(QStringLiteral("/big.jpg"), size);
    server.file(QStringLiteral("/after.gif"), "x", "image/gif");
    Key::Mode.save(QStringLiteral("Advanced"));
    write(out + QStringLiteral("/big.jpg"), "old bytes");
    addRow(QStringLiteral("/big.jpg"), QString::number(size));
    addRow(QStringLiteral("/after.gif"), QStringLiteral("1"));
    view.onRunProgress = [this] {
        // The callback clears itself before the click, so progress reported while stopping cannot
        // press the button again.
        view.onRunProgress = nullptr;
        GrabButtonClicked(engine);
    };
    DownloadSelected(engine);

    EXPECT_EQ(filesBelow(out), QStringList{QStringLiteral("big.jpg")});
    EXPECT_EQ(contents(out + QStringLiteral("/big.jpg")), "old bytes");
    EXPECT_TRUE(logLines().isEmpty());
    // The stop ends the whole run, so the second row is never requested and both rows remain.
    EXPECT_EQ(server.hits(QStringLiteral("/after.gif")), 0);
    EXPECT_EQ(engine.found.count(), 2);
    EXPECT_EQ(view.texts.value(Control::lblScanState), QString());
}

TEST_F(Transfer, ProgressIsTheShareOfTheWholeRunShownOnlyWhenItChanges)
{
    const qint64 size = 1024 * 1024;
    server.huge(QStringLiteral("/a.jpg"), size);
    server.huge(QStringLiteral("/b.jpg"), size);
    addRow(QStringLiteral("/a.jpg"), QString::number(size));
    addRow(QStringLiteral("/b.jpg"), QString::number(size));
    DownloadSelected(engine);

    // The run starts at 0 and EndDownload shows 100 and, with ResetBar, 0 again.
    ASSERT_GE(view.progress.size(), 4);
    EXPECT_EQ(view.progress.first(), 0);
    EXPECT_EQ(view.progress.mid(view.progress.size() - 2), (QList<int>{100, 0}));
    const QList<int> during = view.progress.mid(1, view.progress.size() - 3);
    // Values only rise and repeats are not shown, so at most 101 distinct values from 0 to 100 can
    // appear.
    EXPECT_LE(during.size(), 101);
    for (qsizetype i = 1; i < during.size(); ++i)
        EXPECT_LT(during.at(i - 1), during.at(i));
    EXPECT_EQ(during.last(), 100);
    // Two equal files: 50% is reached when the first one is complete.
    EXPECT_TRUE(view.captions.contains(QStringLiteral("Vantrel - 50%")));
    // Every progress value has a caption. The three extra ones match the starting 0 and
    // EndDownload's two values.
    EXPECT_EQ(view.captions.size(), during.size() + 3);
    EXPECT_EQ(QFileInfo(out + QStringLiteral("/b.jpg")).size(), size);
}

TEST_F(Transfer, ProgressCountsFilesWithoutProbedSizesAndStopsAtAHundred)
{
    struct Case {
        const char *what;
        const char *dontFinger;
        const char *size;
        const char *captions;
    };
    // Counting files: four files give 25% steps. Sizes of 100 against 3000 actual bytes reach 100%
    // during the first file and stay there. A size that is not a number gives no percentages at
    // all.
    const Case cases[] = {
        {"files counted", "1", "1", "Vantrel|Vantrel - 25%|Vantrel - 50%|Vantrel - 75%|Vantrel - 100%"},
        {"sizes too low", "0", "100", "Vantrel|Vantrel - 100%"},
        {"sizes unknown", "0", "HTTP/1.1 200 OK\r\n", "Vantrel"},
    };
    for (const char *path : {"/1.gif", "/2.gif", "/3.gif", "/4.gif"})
        server.file(QString::fromUtf8(path), QByteArray(3000, 'x'), "image/gif");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Key::DontFingerFiles.save(QString::fromUtf8(c.dontFinger));
        view.captions.clear();
        engine.found.clear();
        for (const char *path : {"/1.gif", "/2.gif", "/3.gif", "/4.gif"})
            addRow(QString::fromUtf8(path), QString::fromUtf8(c.size));
        DownloadSelected(engine);
        QStringList during = view.captions;
        during.removeLast(); // EndDownload's reset
        // The second removal drops the other of EndDownload's two captions, leaving only the
        // captions shown during the run.
        during.removeLast();
        EXPECT_EQ(during.join(u'|'), QString::fromUtf8(c.captions));
    }
}

TEST_F(Transfer, LoggingSwitchedOffWritesNoFile)
{
    server.file(QStringLiteral("/pic.gif"), "x", "image/gif");
    // The log checkbox off means no log file is made at all, not just an empty one.
    view.checked[Control::ml_CreateLogfile] = false;
    addRow(QStringLiteral("/pic.gif"));
    DownloadSelected(engine);
    EXPECT_EQ(filesBelow(out), QStringList{QStringLiteral("pic.gif")});
    EXPECT_FALSE(QFile::exists(LogFilePath()));
}
} // namespace
