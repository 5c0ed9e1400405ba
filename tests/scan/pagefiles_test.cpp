#include <gtest/gtest.h>

#include "crawltest.h"
#include "scan/framescan.h"

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

class PageFiles : public CrawlTest
{
};

TEST_F(PageFiles, PictureTagsGiveTheAddressAndTheSizesThePageStates)
{
    scan(web.url(s("/index.htm")), 1);
    struct Expected {
        const char *place;
        const char *page;
        const char *height;
        const char *width;
    };
    const Expected expected[] = {
        {"site:/pics/a1.jpg", "/index.htm", "90", "120"},
        {"site:/pics/root.gif", "/index.htm", "k.A.", "k.A."},
        {"site:/pics/big1.jpg", "/index.htm", "k.A.", "k.A."},
        {"site:/gallery/g1.jpg", "/gallery/index.htm", "60", "80"},
        // Frames are found from the server's root, not from the frameset's directory.
        {"site:/pics/f1.jpg", "/fleft.htm", "k.A.", "k.A."},
        {"site:/pics/f2.jpg", "/fright.htm", "k.A.", "k.A."},
        // The base address decides; the page's own address plays no part.
        {"site:/cdn/b1.png", "/based.htm", "k.A.", "k.A."},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.place);
        const int row = int(foundAddresses().indexOf(addresses({s(e.place)}).at(0)));
        ASSERT_GE(row, 0);
        const FoundFile &file = engine.found.record(row);
        EXPECT_EQ(file.PageAddress, web.url(s(e.page)));
        EXPECT_EQ(file.Height, s(e.height));
        EXPECT_EQ(file.Width, s(e.width));
    }
    EXPECT_EQ(web.site.hits(s("/site/fleft.htm")), 0);
}

TEST_F(PageFiles, ValuesAtTheEdgesOfTheRules)
{
    scan(web.url(s("/edge/page.htm")), 1);
    EXPECT_EQ(foundAddresses(), addresses({s("site:/edge/b.gif"), s("site:/edge/pic.jpg"), s("site:/edge/pic2.jpg"),
                                           s("site:/edge/photo.JPG"), s("site:/big/p.jpg")}));
    EXPECT_EQ(engine.found.record(1).Height, s("50"));
    EXPECT_EQ(engine.found.record(1).Width, s("k.A."));
    EXPECT_EQ(engine.found.record(2).Width, s("40"));
    // Values with "?" or "#", short file names and ftp addresses cost no request.
    for (const HttpFixture::Received &r : web.site.received()) {
        EXPECT_NE(r.path, s("/edge/x.gif"));
        EXPECT_NE(r.path, s("/edge/a"));
        EXPECT_NE(r.path, s("/a.gi"));
        EXPECT_FALSE(r.path.contains(s("f.jpg")));
    }
}

TEST_F(PageFiles, EachFrameVisitWalksTheFramesOfItsOwnFrameset)
{
    scan(web.url(s("/nest/outer.htm")), 1);
    EXPECT_EQ(foundAddresses(), addresses({s("site:/pics/lc.jpg"), s("site:/pics/lb.jpg")}));
    // Only the link pass descends into a frame that is itself a frameset.
    EXPECT_EQ(loggedHits(web.site, s("/nestc.htm"), 1), 1);
}

class FrameSources : public ScanTest
{
};

TEST_F(FrameSources, OnlyTheFramesOfThePageJustReadAreKept)
{
    const QString three = s("<frameset cols=\"*,*,*\"><frame src=\"a.htm\"><FRAME SRC='b.htm'>"
                            "<frame name=x><frame src = c.htm></frameset>");
    FillFrameSources(engine, three, QLatin1String("<frame"));
    EXPECT_EQ(engine.scan.FrameSources,
              (QStringList{QString(), QString(), s("a.htm"), s("b.htm"), QString(), s("c.htm")}));
    // The link pass splits at "<frame " only, so the frameset tag itself gives no entry.
    FillFrameSources(engine, three, QLatin1String("<frame "));
    EXPECT_EQ(engine.scan.FrameSources, (QStringList{QString(), s("a.htm"), s("b.htm"), QString(), s("c.htm")}));
    // Inside a frame visit a new frameset does not inherit entries of the one before.
    engine.scan.FrameDepth = 1;
    FillFrameSources(engine, s("<frameset><frame src=\"d.htm\"></frameset>"), QLatin1String("<frame "));
    EXPECT_EQ(engine.scan.FrameSources, (QStringList{QString(), s("d.htm")}));
}
} // namespace
