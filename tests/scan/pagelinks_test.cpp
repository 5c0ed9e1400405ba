#include <gtest/gtest.h>

#include "scan/pagelinks.h"
#include "scantest.h"

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(LinkTarget, LinksBecomeAbsolutePageAddresses)
{
    struct Case {
        const char *piece;
        const char *target; // nullptr: dropped
    };
    const Case cases[] = {
        {" href='gallery.html'>Galerie</a>", "http://host/dir/gallery.html"},
        {" href='sub'>", "http://host/dir/sub/"},
        {" href='show.php?id=3'>", "http://host/dir/show.php?id=3"},
        {" href='photo.jpg'>", nullptr},
        {" href='/'>", "http://host/"},
        {" href=\"/top/a.HTM\">", "http://host/top/a.HTM"},
        {" href=next.asp>next</a>", "http://host/dir/next.asp"},
        {" href='../up.htm'>", "http://host/dir/../up.htm"},
        {" href='HTTP://other.xy/x.cfm'>", "HTTP://other.xy/x.cfm"},
        {" href='http://other.com'>", "http://other.com/"},
        {" href='http://other.es'>", nullptr},
        {" href='http://other.xy/run.sh'>", "http://other.xy/run.sh"},
        {" href='?page=2'>", nullptr},
        {" href='list.php?a=b'>", "http://host/dir/list.php?a=b"},
        // Line breaks inside the tag, also inside the value, go before the value is read.
        {" href='gal\r\nlery.ht\nml'>", "http://host/dir/gallery.html"},
        {"\r\n href\r=\"x.htm\">", "http://host/dir/x.htm"},
        // Mail addresses, spam traps, anchors and tags are dropped.
        {" href='mailto:me@host.de'>", nullptr},
        {" href='spamtrap.htm'>", nullptr},
        {" href='#top'>", nullptr},
        {" href='a.htm#part'>", nullptr},
        {" name='x'>", nullptr},
        {"bbr title='x'>", nullptr},
        // A "*" only outside the file name skips the resolution and is stored as written.
        {" href='http://host/*/p.htm'>", "http://host/*/p.htm"},
        {" href='a*/p.htm'>", "a*/p.htm"},
        {" href='p*.htm'>", nullptr},
    };
    const QString page = s("http://host/dir/index.htm");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.piece);
        const std::optional<QString> target = LinkTarget(s(c.piece), page, QString());
        if (c.target)
            EXPECT_EQ(target, s(c.target));
        else
            EXPECT_FALSE(target.has_value());
    }
}

TEST(LinkTarget, TheBaseAddressStandsInFrontOfRelativeLinks)
{
    const QString page = s("http://host/dir/index.htm");
    const QString base = s("http://cdn.xy/b/");
    EXPECT_EQ(LinkTarget(s(" href='x.htm'>"), page, base), s("http://cdn.xy/b/x.htm"));
    EXPECT_EQ(LinkTarget(s(" href='http://a.xy/y.htm'>"), page, base), s("http://a.xy/y.htm"));
    // With the base in front a root link is no longer one.
    EXPECT_EQ(LinkTarget(s(" href='/z.htm'>"), page, base), s("http://cdn.xy/b//z.htm"));
}

class StoreLinkTest : public ScanTest
{
protected:
    void SetUp() override
    {
        engine.scan.Links.reset(3);
        engine.scan.Links.setCell(1, 1, s("http://host/"));
        engine.scan.CurrentLevel = 2;
    }
    const LevelLinks &links() const { return engine.scan.Links; }
};

TEST_F(StoreLinkTest, ALinkTakesItsOwnRowOrTheNextFreeOne)
{
    StoreLink(engine, s("http://host/a.htm"), 2, 5);
    EXPECT_EQ(links().rows(), 5);
    EXPECT_EQ(links().cell(2, 2), s("http://host/a.htm"));
    StoreLink(engine, s("http://host/b.htm"), 2, 5);
    StoreLink(engine, s("http://host/c.htm"), 1, 5);
    EXPECT_EQ(links().cell(3, 2), s("http://host/b.htm"));
    EXPECT_EQ(links().cell(1, 2), s("http://host/c.htm"));
    // Past the last row the table grows.
    StoreLink(engine, s("http://host/d.htm"), 5, 5);
    StoreLink(engine, s("http://host/e.htm"), 5, 5);
    EXPECT_EQ(links().rows(), 6);
    EXPECT_EQ(links().cell(6, 2), s("http://host/e.htm"));
}

TEST_F(StoreLinkTest, ThePieceNumberOfALinkCostsNoRoom)
{
    // The last of a billion link tags, and its duplicate one piece earlier.
    const int n = 1000000000;
    StoreLink(engine, s("http://host/a.htm"), n, n);
    StoreLink(engine, s("http://host/a.htm"), n - 1, n);
    EXPECT_EQ(links().rows(), n);
    EXPECT_EQ(links().filledSince(2, 0), QVector<int>{n});
}

TEST_F(StoreLinkTest, KnownAddressesAreNotStoredAgain)
{
    StoreLink(engine, s("http://host/a.htm"), 1, 2);
    StoreLink(engine, s("http://host/a.htm"), 1, 2);
    StoreLink(engine, s("http://host/x/../a.htm"), 2, 2);
    // The start page, known at level 1, is never stored again.
    StoreLink(engine, s("http://host/"), 2, 2);
    EXPECT_EQ(links().filledCount(2), 1);
    StoreLink(engine, s("http://host/x/../b.htm"), 2, 2);
    EXPECT_EQ(links().cell(2, 2), s("http://host/b.htm"));
    // A page of a deeper level does not stop a link of this one.
    engine.scan.Links.setCell(1, 3, s("http://host/deep.htm"));
    StoreLink(engine, s("http://host/deep.htm"), 1, 2);
    EXPECT_TRUE(links().containsUpTo(s("http://host/deep.htm"), 2));
}
} // namespace
