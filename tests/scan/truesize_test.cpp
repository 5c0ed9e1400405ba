/*
 * Checks that a scan probes each found picture for its true height and width, using ranged
 * requests against a local HTTP fixture, and writes them with the file's whole size into the
 * engine's found rows. A second server sends scripted raw answers, to show what happens when a
 * server ignores the range. A third test shows the height and width filters judging by the probed
 * size instead of the tag's values. A last test feeds header texts straight to WholeFileHeader and
 * compares the rewritten header.
 */
#include "core/constants.h"
#include "picturefiles.h"
#include "scan/scandriver.h"
#include "scan/truesize.h"
#include "scantest.h"
#include "support/faultserver.h"
#include "support/httpfixture.h"

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The server outlives the engine, so that no server thread waits out a kept-alive connection.
struct ServerHolder {
    HttpFixture server;
};

// Bases are built in the order listed and destroyed in reverse, so ServerHolder's server is built
// before the engine in ScanTest and torn down after it.
class TrueSize : protected ServerHolder, public ScanTest
{
protected:
    TrueSize()
    {
        // Probing is switched on before any test body runs, and every extension served below is
        // listed as supported so that no row is dropped by its type.
        Key::TrueDimensions.save(1);
        Key::SupportedFormats(0)->save(s("|bmp|jpg|png|gif|webp|tiff|avif|heic|svg"));
    }

    // Scans the page at path of the server, link level 0.
    void scan(const QString &address)
    {
        view.texts[Control::txtURL] = address;
        view.values[Control::scrLevel] = -1;
        ScanButtonClicked(engine);
    }

    // Linear search by full address; nullptr when the scan made no row for it.
    const FoundFile *row(const QString &address) const
    {
        for (int i = 0; i < engine.found.count(); ++i)
            if (engine.found.record(i).Address == address)
                return &engine.found.record(i);
        return nullptr;
    }
};

// Expected texts for one served file, given as height first and then width.
struct Served {
    const char *name;
    QByteArray body;
    const char *height;
    const char *width;
};

TEST_F(TrueSize, EachRowHoldsThePicturesTrueSizeAndItsFilesSize)
{
    const QByteArray jpeg = PictureFile("progressive.jpg");
    // garbage.jpg is named only in this tag, so its fallback values can be checked: height 34 and
    // width 12 come out as "34" and "12" below.
    const QByteArray tagged = "<img src=\"garbage.jpg\" width=\"12\" height=\"34\">";
    const Served files[] = {
        {"baseline.jpg", PictureFile("baseline.jpg"), "23", "37"},
        {"progressive.jpg", jpeg, "29", "41"},
        {"png.png", PictureFile("png.png"), "31", "45"},
        {"gif.gif", PictureFile("gif.gif"), "19", "47"},
        {"bmp.bmp", PictureFile("bmp.bmp"), "13", "29"},
        {"lossy.webp", PictureFile("lossy.webp"), "21", "39"},
        {"lossless.webp", PictureFile("lossless.webp"), "27", "35"},
        {"alpha.webp", PictureFile("alpha.webp"), "25", "43"},
        {"tiff-be.tiff", PictureFile("tiff-be.tiff"), "35", "53"},
        {"avif.avif", PictureFile("avif.avif"), "37", "61"},
        {"heic.heic", PictureFile("heic.heic"), "39", "63"},
        {"px.svg", PictureFile("px.svg"), "80", "120"},
        // The frame header after 40 KB of EXIF, within the first read.
        {"exif40.jpg", JpegWithSegments(jpeg, ExifSegment(1, 40 * 1024)), "29", "41"},
        // Beyond the first read, and turned by a quarter: read on from the segment after the first.
        {"far.jpg", JpegWithSegments(jpeg, ExifSegment(6, 40 * 1024) + FillerSegment(40 * 1024)), "41", "29"},
        // Cut before its frame header: no size, so the unknown-value text stays.
        {"truncated.jpg", PictureFile("baseline.jpg").left(100), "k.A.", "k.A."},
        // A header that cannot be read leaves the tag's values.
        {"garbage.jpg", QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(2000, 'g'), "34", "12"},
    };
    QByteArray page;
    for (const Served &f : files) {
        server.file(u'/' + QLatin1String(f.name), f.body, "application/octet-stream");
        // Every other file gets a bare tag with no sizes, so any value its row holds must have
        // come from the probe.
        if (QLatin1String(f.name) != QLatin1String("garbage.jpg"))
            page += "<img src=\"" + QByteArray(f.name) + "\">";
    }
    server.page(s("/index.htm"), page + tagged);
    scan(server.url(s("/index.htm")));

    for (const Served &f : files) {
        SCOPED_TRACE(f.name);
        // ASSERT inside the loop ends the whole test on the first missing row, not just this pass.
        const FoundFile *found = row(server.url(u'/' + QLatin1String(f.name)));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Height, QLatin1String(f.height));
        EXPECT_EQ(found->Width, QLatin1String(f.width));
        // Size is the whole body's length even though a probe reads only the first bytes, so it
        // must come from the answer's header and not from the bytes read.
        EXPECT_EQ(found->Size, QString::number(f.body.size()));
    }
    // Each probe asked for its first bytes with a range; far.jpg once more from its frame's segment.
    EXPECT_EQ(server.hits(s("/far.jpg")), 2);
    // A PNG's size sits in its first bytes, so one request is enough.
    EXPECT_EQ(server.hits(s("/png.png")), 1);
}

// The FaultServer answers 200 with the full body whatever Range says, so the probe has to stop
// reading on its own.
TEST_F(TrueSize, AServerThatIgnoresTheRangeIsReadOnlyUpToTheBoundAndCutOff)
{
    // A PNG of 4 MB, sent whole whatever the request asks for.
    const QByteArray png = PictureFile("png.png");
    const QByteArray body = png + QByteArray(4 * 1024 * 1024 - png.size(), 'p');
    const QByteArray jpeg = PictureFile("baseline.jpg");
    const QByteArray far = JpegWithSegments(jpeg, FillerSegment(60000) + FillerSegment(60000));
    FaultServer faults({
        {"big.png",
         "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(body.size()) +
             "\r\n\r\n",
         body},
        {"far.jpg",
         "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(far.size()) +
             "\r\n\r\n",
         far},
        {"index.htm", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n",
         "<img src=\"big.png\" height=\"1\"><img src=\"far.jpg\" height=\"2\" width=\"3\">"},
    });
    // The wait limit is a global; it is put back before any assertion so a failing check cannot
    // leave it changed for later tests.
    Limits::ResponseWaitMs = 20000;
    scan(faults.url(s("index.htm")));
    Limits::ResponseWaitMs = 60000;
    // Rows follow the page's tag order: record 0 is big.png and record 1 is far.jpg.
    ASSERT_EQ(engine.found.count(), 2);
    EXPECT_EQ(engine.found.record(0).Height, s("31"));
    EXPECT_EQ(engine.found.record(0).Width, s("45"));
    EXPECT_EQ(engine.found.record(0).Size, QString::number(body.size()));
    EXPECT_EQ(FaultServer::headerValue(faults.requests(s("big.png")).value(0), "Range"), "bytes=0-65535");
    // Its frame lies beyond the bound, and the server will not give the bytes from there: no size.
    EXPECT_EQ(engine.found.record(1).Height, s("2"));
    EXPECT_EQ(engine.found.record(1).Size, QString::number(far.size()));
    const QList<QByteArray> asked = faults.requests(s("far.jpg"));
    // First the ranged probe, then a second ranged request from the frame's segment, again 65536
    // bytes long.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(FaultServer::headerValue(asked.at(1), "Range"), "bytes=120002-185537");
}

// Tracing the expected rows: small.gif's true height 19 fails although its tag says 500,
// large.png's true 45 x 31 passes although its tag says 1, unknown.jpg falls back to its tag's 10
// x 10, which fails, and untagged.jpg has nothing to judge and stays.
TEST_F(TrueSize, TheHeightAndWidthFiltersJudgeTheTrueSize)
{
    Key::Filter.save(1);
    Key::scrFilterH.save(-25);
    Key::scrFilterW.save(-40);
    server.file(s("/small.gif"), PictureFile("gif.gif"), "image/gif");      // 47 x 19
    server.file(s("/large.png"), PictureFile("png.png"), "image/png");      // 45 x 31
    server.file(s("/unknown.jpg"), QByteArray("no header"), "image/jpeg");  // tag: 10 x 10
    server.file(s("/untagged.jpg"), QByteArray("no header"), "image/jpeg"); // no tag values
    server.page(s("/index.htm"), "<img src=\"small.gif\" width=\"500\" height=\"500\">"
                                 "<img src=\"large.png\" width=\"1\" height=\"1\">"
                                 "<img src=\"unknown.jpg\" width=\"10\" height=\"10\">"
                                 "<img src=\"untagged.jpg\">");
    scan(server.url(s("/index.htm")));
    ASSERT_EQ(engine.found.count(), 2);
    EXPECT_EQ(engine.found.record(0).Address, server.url(s("/large.png")));
    EXPECT_EQ(engine.found.record(1).Address, server.url(s("/untagged.jpg")));
    // The rows the filters removed after their probe still count.
    EXPECT_EQ(engine.scan.FoundFileCount, 4);
}

// Trace of the cases: a 206 with a known total becomes 200 with that total as Content-Length and
// no Content-Range; a total of * drops both headers; a 200, a 206 without Content-Range and a 404
// pass through unchanged. Header names match whatever their case.
TEST(WholeFileHeader, APartialAnswerReadsAsTheWholeFilesAnswer)
{
    const struct {
        const char *header;
        const char *whole;
    } cases[] = {
        {"HTTP/1.1 206 Partial Content\r\nContent-Type: image/png\r\nContent-Range: bytes 0-65535/123456\r\n"
         "Content-Length: 65536\r\n",
         "HTTP/1.1 200 OK\r\nContent-Length: 123456\r\nContent-Type: image/png\r\n"},
        {"HTTP/1.1 206 Partial Content\r\ncontent-range: bytes 0-99/*\r\ncontent-length: 100\r\n",
         "HTTP/1.1 200 OK\r\n"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"},
        {"HTTP/1.1 206 Partial Content\r\nContent-Length: 5\r\n",
         "HTTP/1.1 206 Partial Content\r\nContent-Length: 5\r\n"},
        {"HTTP/1.1 404 Not Found\r\nContent-Range: bytes 0-4/5\r\n",
         "HTTP/1.1 404 Not Found\r\nContent-Range: bytes 0-4/5\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(WholeFileHeader(s(c.header)), s(c.whole));
    }
}
} // namespace
