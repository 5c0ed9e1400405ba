/*
 * Drives the evaluation of found files, both through whole scans of the fixture servers and
 * through direct calls to EvaluateFoundFile. Each picture address gets a probe whose answer sets
 * the row's Size, decides whether the row stays, and feeds the found and selected byte totals. Tag
 * filters and keywords act before any request; size filters act after the probe. The Evaluation
 * fixture shortens the response wait so hanging servers end their probes quickly, and sets it to
 * 60000 afterwards so later tests do not inherit the short wait.
 */
#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

#include "core/constants.h"
#include "crawltest.h"
#include "scan/evaluation.h"
#include "support/faultserver.h"

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

class Evaluation : public CrawlTest
{
protected:
    Evaluation() { Limits::ResponseWaitMs = 300; }
    ~Evaluation() override { Limits::ResponseWaitMs = 60000; }
};

// A stated Content-Length is kept as text, a 200 answer without one keeps its whole header, a
// redirect gives the target's length, and a timeout gives "1". Five files are counted although
// four rows remain, because the removed 404 still counts. The bytes are 8 + 1234 + 1 = 1243, with
// the header row adding nothing.
TEST_F(Evaluation, TheProbeAnswerDecidesSizeAndWhetherTheRowStays)
{
    scan(web.url(s("/faults/index.htm")), 0);
    // missing.jpg: 404 without a length, removed; gone.jpg: 404 with one, kept with it.
    EXPECT_EQ(foundAddresses(), addresses({s("site:/faults/gone.jpg"), s("site:/faults/nolength.jpg"),
                                           s("site:/faults/moved.jpg"), s("site:/faults/hang.jpg")}));
    EXPECT_EQ(engine.found.record(0).Size, s("8"));
    const QString header = engine.found.record(1).Size;
    // The streamed text prints the whole header if the check fails.
    EXPECT_TRUE(header.startsWith(s("HTTP/"))) << header.toStdString();
    EXPECT_TRUE(header.contains(s(" 200 ")));
    EXPECT_TRUE(header.endsWith(s("\r\n")));
    // A redirect is followed to the file's own length.
    EXPECT_EQ(engine.found.record(2).Size, s("1234"));
    // No answer within the time limit.
    EXPECT_EQ(engine.found.record(3).Size, s("1"));
    // The removed row still counts; the header of the 200 answer adds no bytes.
    EXPECT_EQ(engine.scan.FoundFileCount, 5);
    EXPECT_EQ(engine.scan.FoundBytesTotal, 8 + 1234 + 1);
}

// With a ten-minute wait the probe would sit for ten minutes unless the connection failure itself
// ends the wait.
TEST_F(Evaluation, ARequestThatFailsForGoodEndsItsWaitAtOnce)
{
    Limits::ResponseWaitMs = 600000;
    QString deadServer;
    {
        HttpFixture gone;
        deadServer = gone.url(s("/x.jpg"));
    }
    web.site.page(s("/dead.htm"), (s("<img src=\"") + deadServer + s("\">")).toUtf8());
    scan(web.url(s("/dead.htm")), 0);
    ASSERT_EQ(foundAddresses(), QStringList{deadServer});
    // A failed connection gives the same Size "1" as a timed-out probe.
    EXPECT_EQ(engine.found.record(0).Size, s("1"));
}

// Filter is on with a minimum height of 80, stored negated as the scroll values are. The keywords
// are ROOT and nothing, with an empty entry between them. Level 1 with server-only follows the
// site's own links. The hit counts of 0 show that rejected files are never requested.
TEST_F(Evaluation, TagFiltersAndKeywordsRejectBeforeAnyRequest)
{
    Key::Filter.save(1);
    Key::scrFilterH.save(-80);
    Key::FilterKeywords.save(s(" ROOT, ,nothing"));
    scan(web.url(s("/index.htm")), 1, false, true);
    // g1 is 60 pixels high; root.gif holds a keyword; pictures without a height pass.
    EXPECT_EQ(foundAddresses(), addresses({s("site:/pics/a1.jpg"), s("site:/pics/big1.jpg"), s("site:/pics/f1.jpg"),
                                           s("site:/pics/f2.jpg"), s("site:/cdn/b1.png")}));
    EXPECT_EQ(web.site.hits(s("/gallery/g1.jpg")), 0);
    EXPECT_EQ(web.site.hits(s("/pics/root.gif")), 0);
    EXPECT_EQ(engine.scan.FoundFileCount, 5);
}

// A stored -1 is a maximum of 1 KB, that is 1024 bytes: the 1000-byte a1 stays, while the 1100-
// and 2000-byte files go. Removed rows still add to FoundFileCount (3) but not to FoundBytesTotal
// (1000).
TEST_F(Evaluation, SizeFiltersRemoveTheRowAfterTheProbe)
{
    Key::Filter.save(1);
    Key::scrFilterMax.save(-1);
    scan(web.url(s("/index.htm")), 0);
    // 1000 bytes pass a maximum of 1 KB; 2000 and 1100 do not.
    EXPECT_EQ(foundAddresses(), addresses({s("site:/pics/a1.jpg")}));
    EXPECT_EQ(engine.scan.FoundFileCount, 3);
    EXPECT_EQ(engine.scan.FoundBytesTotal, 1000);
    // Labels follow only the rows that stay.
    EXPECT_EQ(view.texts.value(Control::lblFoundPics), s("1 Datei(en) gefunden (0 MB)"));
}

// With probes off no picture is requested and each row gets Size "1", so the byte total equals the
// row count of 3. The height and size limits, though set, keep nothing out.
TEST_F(Evaluation, WithoutProbesEveryFileHasSizeOneAndNoFilterApplies)
{
    Key::DontFingerFiles.save(1);
    Key::Filter.save(1);
    Key::scrFilterH.save(-1000);
    Key::scrFilterMin.save(-1000);
    scan(web.url(s("/index.htm")), 0);
    EXPECT_EQ(foundAddresses(), addresses({s("site:/pics/a1.jpg"), s("site:/pics/root.gif"), s("other:/ext/e1.jpg")}));
    for (int i = 0; i < engine.found.count(); ++i)
        EXPECT_EQ(engine.found.record(i).Size, s("1"));
    EXPECT_EQ(engine.scan.FoundBytesTotal, 3);
    EXPECT_EQ(web.site.hits(s("/pics/a1.jpg")), 0);
}

// 3 << 30 is 3221225472 bytes, more than a 32-bit int holds. The labels show (big + 1000) /
// 1048576 = 3072 MB rounded down, and (big + 1000) / 1024 = 3145728.9765625 KB shown to two places
// as 3145728.98.
TEST_F(Evaluation, SizesOverTwoGigabytesAreCountedRight)
{
    const qint64 big = qint64(3) << 30;
    web.site.huge(s("/huge/film.jpg"), big);
    web.site.page(s("/huge/index.htm"), QByteArrayLiteral("<img src=\"film.jpg\"><img src=\"/pics/a1.jpg\">"));
    // The C locale holds only during this scan, which fixes the decimal point of the labels
    // checked below.
    QLocale::setDefault(QLocale::c());
    scan(web.url(s("/huge/index.htm")), 0);
    QLocale::setDefault(QLocale::system());
    ASSERT_EQ(engine.found.count(), 2);
    EXPECT_EQ(engine.found.record(0).Size, QString::number(big));
    EXPECT_EQ(engine.scan.FoundBytesTotal, big + 1000);
    EXPECT_EQ(engine.scan.SelectedBytesTotal, big + 1000);
    EXPECT_EQ(view.texts.value(Control::lblFoundPics), s("2 Datei(en) gefunden (3072 MB)"));
    EXPECT_EQ(view.texts.value(Control::lblFileInfo0), s("KB: 3145728.98"));
}

// a.jpg and b.jpg each state 5·10^18 bytes, and their sum of 10^19 exceeds the qint64 maximum of
// about 9.22·10^18, so both totals stop at that maximum. c.jpg states 1e300, which is not a plain
// number, so its row keeps the header and adds no bytes.
TEST_F(Evaluation, HugeLengthsHoldTheTotalsAtTheirEndAndLengthsThatAreNoNumberCountNothing)
{
    const QByteArray page = R"(<img src="a.jpg"><img src="b.jpg"><img src="c.jpg"><img src="d.jpg">)";
    // The server serves one request per connection, and says so.
    const QByteArray huge = "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n"
                            "Content-Length: 5000000000000000000\r\n\r\n";
    const QByteArray floating =
        "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\nContent-Length: 1e300\r\n\r\n";
    const QByteArray small = "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 1000\r\n\r\n";
    FaultServer server({
        {"index.htm",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(page.size()) +
             "\r\n\r\n",
         page},
        {"a.jpg", huge, {}, FaultEnd::Hang},
        {"b.jpg", huge, {}, FaultEnd::Hang},
        {"c.jpg", floating, {}, FaultEnd::Hang},
        {"d.jpg", small, QByteArray(1000, 'd')},
    });
    // Every probe gets its answer, however busy the machine: c.jpg's takes a HEAD and then a GET.
    Limits::ResponseWaitMs = 600000;
    scan(server.url(s("index.htm")), 0);
    ASSERT_EQ(engine.found.count(), 4);
    EXPECT_EQ(engine.found.record(0).Size, s("5000000000000000000"));
    // Kept like a file whose server stated no size.
    EXPECT_TRUE(engine.found.record(2).Size.startsWith(s("HTTP/1.1 200 OK\r\n"))) << engine.found.record(2).Size.toStdString();
    EXPECT_EQ(engine.scan.FoundBytesTotal, std::numeric_limits<qint64>::max());
    EXPECT_EQ(engine.scan.SelectedBytesTotal, std::numeric_limits<qint64>::max());
}

// Calls EvaluateFoundFile directly with IsScanning set as during a scan, and with probes off so no
// server is needed. The two spellings of b.jpg name one address once "a/.." is resolved, so one
// row results, stored in resolved form. The FTP address and the .txt file add no row.
TEST_F(Evaluation, AddressesAreComparedWithEveryParentStepResolved)
{
    engine.scan.IsScanning = true;
    Key::DontFingerFiles.save(1);
    const QString page = s("http://host/a/index.htm");
    EvaluateFoundFile(engine, s("http://host/a/../b.jpg"), page, s("k.A."), s("k.A."));
    EvaluateFoundFile(engine, s("http://host/b.jpg"), page, s("k.A."), s("k.A."));
    EvaluateFoundFile(engine, s("FTP://host/c.jpg"), page, s("k.A."), s("k.A."));
    EvaluateFoundFile(engine, s("http://host/readme.txt"), page, s("k.A."), s("k.A."));
    ASSERT_EQ(engine.found.count(), 1);
    EXPECT_EQ(engine.found.record(0).Address, s("http://host/b.jpg"));
    EXPECT_EQ(engine.found.rowText(0), s("http://host/b.jpg"));
    // The list shows file names when the user chose so.
    view.values[Control::optListDisplay] = 1;
    EvaluateFoundFile(engine, s("http://host/d.jpg"), page, s("k.A."), s("k.A."));
    EXPECT_EQ(engine.found.rowText(1), s("d.jpg"));
    // Both rows start selected, and once the list has rows the clear-list button is enabled.
    EXPECT_EQ(engine.found.selectedCount(), 2);
    EXPECT_TRUE(view.enabled.value(Control::cmdClearList));
    engine.scan.IsScanning = false;
}
} // namespace
