/*
 * Crawl tests that drive ScanButtonClicked and StopAll against the CrawlTest fixture. The fixture
 * has two HTTP servers, web.site and web.other, an engine whose found list collects results, and a
 * view and message box that record what the window shows. The cases check which files each level
 * and its check boxes find, and that each page and file is requested once. They also cover how the
 * address box is normalised, the window state during and after a scan, the labels, the status and
 * log lines, the wizard's way of scanning, end-of-scan notices, unreadable start pages, and
 * stopping a scan midway.
 */
#include <QFile>
#include <QLocale>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/eventwait.h"
#include "crawltest.h"
#include "engine/logfile.h"
#include "engine/stopreset.h"

namespace {
// Turns a UTF-8 literal into a QString, so that addresses can be written as plain C strings.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

class ScanDriver : public CrawlTest
{
};

TEST_F(ScanDriver, LevelsAndTheirCheckBoxesDecideWhichFilesAreFound)
{
    struct Case {
        int level;
        bool levelOnly;
        bool serverOnly;
        QStringList found;
    };
    // The pictures each depth reveals. The prefix tells web.site from web.other, and onSite relies
    // on that prefix to drop the other server's files when the server-only box is checked.
    const QStringList start = {s("site:/pics/a1.jpg"), s("site:/pics/root.gif"), s("other:/ext/e1.jpg")};
    const QStringList level1 = {s("site:/pics/big1.jpg"), s("site:/gallery/g1.jpg"), s("site:/pics/f1.jpg"),
                                s("site:/pics/f2.jpg"),   s("site:/cdn/b1.png"),     s("other:/ext/e2.jpg")};
    const QStringList level2 = {s("site:/gallery/g-big.jpg"), s("site:/pics/fbig.jpg"), s("other:/ext/e-big.jpg"),
                                s("site:/gallery/deep/d1.jpg")};
    // foundAddresses is compared as an ordered list. Index 2 puts a1.jpg where the gallery's
    // pictures are found, right after big1.jpg and g1.jpg.
    QStringList levelOnly1 = level1;
    levelOnly1.insert(2, s("site:/pics/a1.jpg"));
    auto onSite = [](QStringList places) {
        places.removeIf([](const QString &p) { return p.startsWith(QLatin1String("other:")); });
        return places;
    };
    const Case cases[] = {
        {0, false, false, start},
        {0, true, false, start},
        {0, false, true, onSite(start)},
        {1, false, false, start + level1},
        // Without the start page's pictures, a1.jpg is new when the gallery shows it again.
        {1, true, false, levelOnly1},
        {1, false, true, onSite(start + level1)},
        {2, false, false, start + level1 + level2},
        {2, true, false, level2},
        {2, true, true, onSite(level2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.levelOnly ? " level only" : "")
                                        << (c.serverOnly ? " server only" : ""));
        // The found list is cleared so that each case's scan starts from no rows.
        engine.found.clear();
        scan(web.url(s("/index.htm")), c.level, c.levelOnly, c.serverOnly);
        EXPECT_EQ(foundAddresses(), addresses(c.found));
        // Every row's Size must equal the byte count the server holds for that address, so each
        // accepted file was probed for its length.
        for (int i = 0; i < engine.found.count(); ++i)
            EXPECT_EQ(engine.found.record(i).Size, QString::number(web.sizeOf(engine.found.record(i).Address)));
        // The scanning flag must be down once scan returns.
        EXPECT_FALSE(engine.scan.IsScanning);
    }
}

TEST_F(ScanDriver, ARunAsksForEachPageAndEachFileOnce)
{
    scan(web.url(s("/index.htm")), 2);
    // Picture tags, files behind links and links: three passes, one fetch for all of them.
    for (const char *page : {"/index.htm", "/gallery/index.htm", "/fleft.htm", "/gallery/deep/page.htm"})
        EXPECT_EQ(loggedHits(web.site, s(page), 1), 1) << page;
    // Every accepted picture is probed once, as the page on which it was found refers to it.
    EXPECT_EQ(loggedHits(web.site, s("/pics/a1.jpg"), 1), 1);
    // Each path that either server received was received only once, across all passes of the
    // two-level run.
    for (const HttpFixture *server : {&web.site, &web.other})
        for (const HttpFixture::Received &r : server->received())
            EXPECT_EQ(server->hits(r.path), 1) << qPrintable(r.path);
    // The probe for f1.jpg must name the page that refers to it as its Referer and accept any
    // type.
    for (const HttpFixture::Received &r : web.site.received()) {
        if (r.path != s("/pics/f1.jpg"))
            continue;
        EXPECT_EQ(r.referer, web.url(s("/fleft.htm")));
        EXPECT_EQ(r.accept, s("*/*"));
    }

    // A new run reads the page again, and a second start address of the same page does not.
    web.site.clearReceived();
    engine.found.clear();
    // The same page is given twice, joined by ';'. Its three pictures are found once and the page
    // is fetched once.
    scan(web.url(s("/index.htm")) + s(";") + web.url(s("/index.htm")), 0);
    EXPECT_EQ(loggedHits(web.site, s("/index.htm"), 1), 1);
    EXPECT_EQ(engine.found.count(), 3);
    // The second address adds nothing and counts nothing.
    EXPECT_EQ(view.texts.value(Control::lblFoundPics), s("3 Datei(en) gefunden (0 MB)"));
}

TEST_F(ScanDriver, TheAddressBoxIsWrittenBackNormalised)
{
    // Drops the first seven characters, the scheme and its slashes, so that the addresses below
    // are typed without a scheme.
    const QString host = web.url(QString()).mid(7);
    // Stray spaces, a missing scheme and "/gallery" without its slash are all written back as full
    // addresses joined by a bare ';'. The gallery is requested with the trailing slash.
    scan(s(" ") + host + s("/gallery ; ") + host + s("/based.htm"), 0);
    EXPECT_EQ(view.texts.value(Control::txtURL), web.url(s("/gallery/")) + s(";") + web.url(s("/based.htm")));
    EXPECT_EQ(loggedHits(web.site, s("/gallery/"), 1), 1);
    EXPECT_EQ(foundAddresses(), addresses({s("site:/cdn/b1.png")}));
}

TEST_F(ScanDriver, AnInvalidEntryStopsTheScanBeforeAnyFetch)
{
    // The second entry "x" is invalid. The test expects a single exclamation message, no request
    // to any server, the box left as typed, and the scan button back to its idle caption.
    const QString text = web.url(s("/index.htm")) + s(";x");
    view.texts[Control::txtURL] = text;
    ScanButtonClicked(engine);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).text, s("#128 x"));
    EXPECT_EQ(messages.shown.at(0).icon, MsgIcon::Exclamation);
    EXPECT_TRUE(web.site.received().isEmpty());
    EXPECT_EQ(view.texts.value(Control::txtURL), text);
    EXPECT_FALSE(engine.scan.IsScanning);
    EXPECT_EQ(view.texts.value(Control::cmdScan), s("#125"));
}

TEST_F(ScanDriver, TheWindowIsBusyDuringTheScanAndIdleAfterIt)
{
    // The gated picture is held by the server until release, so the timer below can look at the
    // window mid-scan. The Size of 7 later checked is the length of "picture".
    web.site.page(s("/held/index.htm"), QByteArrayLiteral("<img src=\"p.jpg\">"));
    web.site.gated(s("/held/p.jpg"), QByteArrayLiteral("picture"));
    bool busySeen = false;
    bool txtUrlDisabled = false;
    QString scanCaption;
    // Looks at the window while the server holds the probe, then lets it answer.
    QTimer watch;
    // Polled every millisecond from the event loop that the scan yields to. The window is sampled
    // only once the server reports that it is holding the probe, and the probe is released only
    // after that, so the scan can finish.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!web.site.holding(s("/held/p.jpg")))
            return;
        watch.stop();
        busySeen = view.busyPointer;
        txtUrlDisabled = !view.enabled.value(Control::txtURL, true);
        scanCaption = view.texts.value(Control::cmdScan);
        web.site.release(s("/held/p.jpg"));
    });
    watch.start(1);
    scan(web.url(s("/held/index.htm")), 0);
    EXPECT_TRUE(busySeen);
    EXPECT_TRUE(txtUrlDisabled);
    EXPECT_EQ(scanCaption, s("#118"));
    EXPECT_EQ(foundAddresses(), QStringList{web.url(s("/held/p.jpg"))});
    EXPECT_EQ(engine.found.record(0).Size, s("7"));
    // After the scan every display is back to idle: a normal pointer, enabled controls, an empty
    // state label and zero progress.
    EXPECT_FALSE(view.busyPointer);
    EXPECT_TRUE(view.enabled.value(Control::txtURL));
    EXPECT_TRUE(view.enabled.value(Control::cmdGrab));
    EXPECT_EQ(view.texts.value(Control::cmdScan), s("#125"));
    EXPECT_EQ(view.texts.value(Control::lblScanState), QString());
    EXPECT_EQ(view.texts.value(Control::lblDownloadedPics), s("#134 0/0"));
    EXPECT_EQ(view.captions.value(0), s("Vantrel"));
    EXPECT_EQ(view.progress.value(0), 0);
}

TEST_F(ScanDriver, LabelsShowTheCountAndTheSizesWithTheUsersSeparator)
{
    // The German locale makes the separator a comma, and the default is restored right after the
    // scan so later tests are not affected. With 279800 bytes, 279800 / 1024 = 273.24 KB and
    // 279800 / 1048576 = 0.27 MB, both rounded to two places.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    scan(web.url(s("/index.htm")), 2);
    QLocale::setDefault(QLocale::system());
    qint64 total = 0;
    for (const QString &address : foundAddresses())
        total += web.sizeOf(address);
    ASSERT_EQ(total, 279800);
    EXPECT_EQ(view.texts.value(Control::lblFoundPics), s("13 Datei(en) gefunden (0,27 MB)"));
    EXPECT_EQ(view.texts.value(Control::lblFileInfo0), s("KB: 273,24"));
    EXPECT_EQ(engine.scan.FoundBytesTotal, total);
    EXPECT_EQ(engine.found.selectedCount(), 13);
}

TEST_F(ScanDriver, StatusLinesAndLogLinesFollowThePasses)
{
    // Turns the log file on, so that the log's lines can be compared with the status lines.
    view.checked[Control::ml_CreateLogfile] = true;
    scan(web.url(s("/gallery/index.htm")), 1);
    const QString host = web.url(QString()).mid(7);
    // Builds the n "k of n" lines of a pass, with %1 as k, %2 as n and %3 as the host.
    auto counted = [&host](const char *form, int n) {
        QStringList lines;
        for (int k = 1; k <= n; ++k)
            lines.append(QString::fromUtf8(form).arg(k).arg(n).arg(host));
        return lines;
    };
    // Pages appear in status and log lines as the host, "/.../" and the last part of the path.
    const QString gallery = host + s("/.../index.htm");
    // Level 1 searches the gallery for files and extracts two of them. Level 2 adds two lines for
    // the gallery, extracts four links, then searches each followed page in turn. A final empty
    // line clears the status.
    const QStringList expectedStates =
        QStringList{s("#153 1 ") + host, s("#150 ") + gallery} + counted("#151 %1/%2 %3", 2) +
        QStringList{s("#153 2 ") + host, s("#154 ") + gallery, s("#155 ") + gallery} + counted("#152 %1/%2 %3", 4) +
        QStringList{s("#150 ") + host + s("/.../page.htm")} + counted("#151 %1/%2 %3", 1) +
        QStringList{s("#150 ") + host + s("/.../index.htm")} + counted("#151 %1/%2 %3", 4) +
        QStringList{s("#150 ") + host + s("/.../nothere.htm"), QString()};
    EXPECT_EQ(view.statusLines, expectedStates);

    QFile log(LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringList messages;
    // Log lines end in CRLF. Everything before " - " is cut off, so only the message text is
    // compared.
    for (const QString &line : QString::fromUtf8(log.readAll()).split(s("\r\n"), Qt::SkipEmptyParts))
        messages.append(line.mid(line.indexOf(s(" - "))));
    const QStringList expectedLog =
        QStringList{s(" - Searching files on ") + gallery} + counted(" - Extracting file %1 of %2 on %3", 2) +
        QStringList{s(" - Searching ") + host, s(" - Searching ") + host, s(" - Searching files on ") + gallery,
                    s(" - Searching links on ") + gallery} +
        counted(" - Extracting link %1 of %2 on %3", 4) +
        QStringList{s(" - Searching files on ") + host + s("/.../page.htm")} +
        counted(" - Extracting file %1 of %2 on %3", 1) +
        QStringList{s(" - Searching files on ") + host + s("/.../index.htm")} +
        counted(" - Extracting file %1 of %2 on %3", 4) +
        QStringList{s(" - Searching files on ") + host + s("/.../nothere.htm")};
    EXPECT_EQ(messages, expectedLog);
    // The link back to the start of the site is followed: its pictures are one level deeper.
    EXPECT_EQ(foundAddresses(),
              addresses({s("site:/gallery/g1.jpg"), s("site:/pics/a1.jpg"), s("site:/gallery/g-big.jpg"),
                         s("site:/gallery/deep/d1.jpg"), s("site:/pics/root.gif"), s("other:/ext/e1.jpg")}));
}

TEST_F(ScanDriver, TheWizardScansTwoLevelsForPicturesOfTheServerAndStoresNoLinks)
{
    // With the wizard active, the level given is 0 and the level-only box is checked. Even so,
    // big1.jpg from the second level is found, the gallery is never requested, and only site
    // pictures are kept.
    engine.scan.WizardActive = true;
    Key::DontFingerFiles.save(1);
    Key::Filter.save(1);
    Key::scrFilterH.save(-1000);
    Key::FileFormatProfile.save(4);
    view.checked[Control::chkLevelOnly] = true;
    scan(web.url(s("/index.htm")), 0);
    EXPECT_EQ(foundAddresses(),
              addresses({s("site:/pics/a1.jpg"), s("site:/pics/root.gif"), s("site:/pics/big1.jpg")}));
    EXPECT_EQ(engine.found.record(0).Size, s("1000"));
    EXPECT_EQ(view.texts.value(Control::wizardSearchingCount), s("#197 3"));
    EXPECT_EQ(web.site.hits(s("/gallery/index.htm")), 0);
    // None of these status lines, including the second-level line for the host, may appear during
    // the wizard's scan. The "#154" line for the start page must still be there.
    for (const QString &line : view.statusLines) {
        EXPECT_FALSE(line.startsWith(s("#150")));
        EXPECT_FALSE(line.startsWith(s("#155")));
        EXPECT_NE(line, s("#153 2 ") + web.url(QString()).mid(7));
    }
    EXPECT_TRUE(view.statusLines.contains(s("#154 ") + web.url(QString()).mid(7) + s("/.../index.htm")));
    // The window's download displays are the wizard's business.
    EXPECT_FALSE(view.texts.contains(Control::lblDownloadedPics));
    // Sets the wizard flag back once the checks are done.
    engine.scan.WizardActive = false;
}

TEST_F(ScanDriver, TheEndOfAScanIsAnnouncedWhenTheUserAskedForIt)
{
    // With no address at all, the scan ends at once and the end notice appears as a system-modal
    // message.
    Key::NotifyAfterScan.save(1);
    view.texts[Control::txtURL] = QString();
    ScanButtonClicked(engine);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).text, s("#148"));
    EXPECT_TRUE(messages.shown.at(0).systemModal);

    // Files loaded while scanning: the question whether to open the download directory.
    messages.shown.clear();
    // The queued Yes answers the question about the download directory, which is then recorded as
    // opened.
    messages.answers.enqueue(MsgAnswer::Yes);
    view.checked[Control::chkDirectDownload] = true;
    scan(web.url(s("/gallery/deep/page.htm")), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).text, s("#127 \r\n") + engine.OutputDir);
    EXPECT_EQ(messages.shown.at(0).buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(view.openedDirectories, QStringList{engine.OutputDir});
    // Each file was loaded on its own: the row is no longer selected.
    EXPECT_EQ(engine.found.selectedCount(), 0);

    messages.shown.clear();
    // With Notify at 0, no message appears at all, even though NotifyAfterScan is still 1.
    Key::Notify.save(0);
    scan(web.url(s("/gallery/deep/page.htm")), 0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ScanDriver, AStartPageThatCannotBeReadIsReportedWithItsReason)
{
    struct Case {
        const char *path;
        const char *reason;
        // The fixture logs a request once it has answered it.
        bool answered;
    };
    // stuck.htm never answers. With the idle timeout at 300 ms, the reason reads 0.3 s. The
    // timeout is set back to 60000 after the loop.
    const Case cases[] = {
        {"/gallery/nothere.htm", "HTTP 404 Not Found", true},
        {"/faults/stuck.htm", "timed out: nothing arrived for 0.3 s", false},
    };
    Limits::IdleTimeoutMs = 300;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        view.failures.clear();
        web.site.clearReceived();
        scan(web.url(s(c.path)), 1);
        // Each pass that asks for the start page hears of its failure, though it is requested once.
        EXPECT_EQ(view.failures.size(), 3);
        for (const auto &failure : view.failures)
            EXPECT_EQ(failure, qMakePair(web.url(s(c.path)), s(c.reason)));
        if (c.answered) {
            EXPECT_EQ(loggedHits(web.site, s(c.path), 1), 1);
        }
    }
    Limits::IdleTimeoutMs = 60000;

    // A page the crawl follows is no start page: the gallery links to nothere.htm.
    view.failures.clear();
    // The failure is reported only for start pages. A link to nothere.htm that the crawl follows
    // is requested but never reported.
    scan(web.url(s("/gallery/index.htm")), 1);
    EXPECT_GE(loggedHits(web.site, s("/gallery/nothere.htm"), 1), 1);
    EXPECT_TRUE(view.failures.isEmpty());
}

// Fixture whose watch timer can stop a scan from inside the event loop that the scan yields to.
class ScanStop : public CrawlTest
{
protected:
    // Calls stop as soon as condition holds, from the event loop the scan yields to.
    void stopWhen(std::function<bool()> condition, std::function<void()> stop)
    {
        // The condition is tested every millisecond. Stopping the timer first makes stop run only
        // once.
        QObject::connect(&watch, &QTimer::timeout, [this, condition, stop] {
            if (condition()) {
                watch.stop();
                stop();
            }
        });
        watch.start(1);
    }
    QTimer watch;
};

TEST_F(ScanStop, TheStopButtonEndsAHeaderWaitAndKeepsTheRow)
{
    Key::NotifyAfterScan.save(1);
    // Fires while the scan waits for the headers of hang.jpg, the newest row. Clicking the scan
    // button during a scan stops it.
    stopWhen(
        [this] {
            const int last = engine.found.count() - 1;
            return engine.scan.HeaderPending && engine.found.record(last).Address.endsWith(s("/hang.jpg"));
        },
        [this] { ScanButtonClicked(engine); });
    scan(web.url(s("/faults/index.htm")), 1);
    EXPECT_FALSE(engine.scan.IsScanning);
    EXPECT_EQ(foundAddresses(), addresses({s("site:/faults/gone.jpg"), s("site:/faults/nolength.jpg"),
                                           s("site:/faults/moved.jpg"), s("site:/faults/hang.jpg")}));
    // The hanging file's row stays in the list, with a Size of 1.
    EXPECT_EQ(engine.found.record(3).Size, s("1"));
    // The stop's own notice, and no end-of-scan notice.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).text, s("#123"));
    EXPECT_EQ(view.texts.value(Control::cmdScan), s("#125"));
    // No further level was started.
    EXPECT_EQ(view.statusLines.filter(s("#153 2")).size(), 0);
}

TEST_F(ScanStop, StopAllEndsAPageFetchAndNoFurtherAddressIsScanned)
{
    // The status line goes up just before the page is requested.
    stopWhen([this] { return view.texts.value(Control::lblScanState).endsWith(s("/.../stuck.htm")); },
             [this] { StopAll(engine); });
    // index.htm is the second start address. It must never be requested after StopAll.
    scan(web.url(s("/faults/stuck.htm")) + s(";") + web.url(s("/index.htm")), 1);
    EXPECT_FALSE(engine.scan.IsScanning);
    EXPECT_EQ(engine.found.count(), 0);
    EXPECT_EQ(web.site.hits(s("/index.htm")), 0);
    EXPECT_TRUE(view.enabled.value(Control::txtURL));
    EXPECT_FALSE(view.busyPointer);
    // A start page the user stopped is no failure.
    EXPECT_TRUE(view.failures.isEmpty());
}
} // namespace
