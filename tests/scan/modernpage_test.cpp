/*
 * Tests ReadModernPage, which reads a page's HTML against the page's address and returns picture
 * candidates with their stated sizes plus link addresses, all absolute. It also tests
 * PictureTypeOfAnswer, which names the image type given in a response header. The ModernScan
 * fixture serves pages on the fixture site and compares scans with the ModernPages setting off and
 * on, including a start address that answers with a picture itself.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "crawltest.h"
#include "scan/modernpage.h"

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QStringList pictureAddresses(const QString &html, const QString &page = s("http://h.test/dir/page.htm"))
{
    QStringList out;
    for (const ModernCandidate &c : ReadModernPage(html, page).pictures)
        out.append(c.address);
    return out;
}

// From a srcset only the largest entry is kept: the widest by w, or the highest density by x,
// where a bare entry counts as 1x. Commas inside an address do not split it. Lazy attributes, CSS
// url() in style blocks and style attributes, image meta tags, image_src links, posters and image
// inputs all count; other meta properties and text inputs do not. Addresses with a fragment and
// data: or javascript: addresses are dropped. Entities are decoded, "//" addresses take the page's
// scheme, and a base element replaces the page directory.
TEST(ModernPage, FindsEveryKindOfPictureResolvedAsABrowserWould)
{
    struct Case {
        const char *name;
        const char *html;
        QStringList expected;
    };
    const Case cases[] = {
        {"srcset by width", R"html(<img src="s.jpg" srcset="a.jpg 400w, b.jpg 800w, c.jpg 600w">)html",
         {s("http://h.test/dir/s.jpg"), s("http://h.test/dir/b.jpg")}},
        {"srcset by density", R"html(<img srcset="a.jpg, b.jpg 2x, c.jpg 1.5x">)html", {s("http://h.test/dir/b.jpg")}},
        {"commas inside srcset addresses",
         R"html(<img srcset="https://c.test/w_400,h_300/a.jpg 400w, https://c.test/w_800,h_600/a.jpg 800w">)html",
         {s("https://c.test/w_800,h_600/a.jpg")}},
        {"picture sources",
         R"html(<picture><source srcset="p.webp 1x, p2.webp 2x" type="image/webp"><img src="p.jpg"></picture>)html",
         {s("http://h.test/dir/p2.webp"), s("http://h.test/dir/p.jpg")}},
        {"lazy attributes",
         R"html(<img data-src="1.jpg"><div data-original="2.jpg"></div><img data-lazy-src="3.jpg"><img data-lazy="4.jpg">
            <a data-full="5.jpg"></a><span data-large="6.jpg"></span><img data-srcset="7.jpg 100w, 8.jpg 900w">)html",
         {s("http://h.test/dir/1.jpg"), s("http://h.test/dir/2.jpg"), s("http://h.test/dir/3.jpg"),
          s("http://h.test/dir/4.jpg"), s("http://h.test/dir/5.jpg"), s("http://h.test/dir/6.jpg"),
          s("http://h.test/dir/8.jpg")}},
        {"css url with and without quotes",
         R"html(<style>.a{background:url("/bg/a.png")} .b{background-image: url( 'b.png' )}</style>
            <div style="background: url(c.gif) no-repeat"></div>)html",
         {s("http://h.test/bg/a.png"), s("http://h.test/dir/b.png"), s("http://h.test/dir/c.gif")}},
        {"meta, link, poster and image buttons",
         R"html(<meta property="og:image" content="/og.jpg"><meta name="twitter:image" content="tw.jpg">
            <link rel="image_src" href="is.jpg"><video poster="po.jpg"></video><input type="image" src="in.gif">
            <meta property="og:title" content="no.jpg"><input type="text" src="no2.gif">)html",
         {s("http://h.test/og.jpg"), s("http://h.test/dir/tw.jpg"), s("http://h.test/dir/is.jpg"),
          s("http://h.test/dir/po.jpg"), s("http://h.test/dir/in.gif")}},
        {"protocol-relative and dot segments", R"html(<img src="//cdn.test/x.jpg"><img src="../up/./y.jpg">)html",
         {s("http://cdn.test/x.jpg"), s("http://h.test/up/y.jpg")}},
        {"entities and a query string", R"html(<img src="pic.php?a=1&amp;b=2"><img src="photo.jpg?w=800">)html",
         {s("http://h.test/dir/pic.php?a=1&b=2"), s("http://h.test/dir/photo.jpg?w=800")}},
        {"data, javascript and fragments",
         R"html(<img src="data:image/png;base64,AAAA"><img src="javascript:void(0)"><img src="a.jpg#top"><img src="a.jpg">)html",
         {s("http://h.test/dir/a.jpg")}},
        {"base element", R"html(<head><base href="/cdn/"></head><img src="b.png">)html", {s("http://h.test/cdn/b.png")}},
        {"a star cannot be listed", R"html(<img src="a*.jpg">)html", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictureAddresses(s(c.html)), c.expected);
    }
}

// Width and height come from the img tag itself. x.htm#part adds no second link, and the mailto
// link is dropped.
TEST(ModernPage, KeepsTheSizesOfAnImageTagAndListsLinksOnce)
{
    const ModernPage page = ReadModernPage(
        s(R"html(<img src="a.jpg" width="120" height="90"><a href="x.htm">x</a><area href="x.htm#part"><a href="mailto:m@h.test">)html"),
        s("http://h.test/"));
    ASSERT_EQ(page.pictures.size(), 1);
    EXPECT_EQ(page.pictures.at(0).height, s("90"));
    EXPECT_EQ(page.pictures.at(0).width, s("120"));
    EXPECT_EQ(page.links, QStringList{s("http://h.test/x.htm")});
}

// Only a Content-Type line counts, read in any case. The image/ prefix, the +xml suffix and any
// parameters are removed, so image/png in another header gives nothing.
TEST(ModernPage, NamesThePictureTypeOfAnAnswer)
{
    const struct {
        const char *header;
        std::optional<QString> type;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n", s("jpeg")},
        {"HTTP/1.1 200 OK\r\ncontent-type:IMAGE/SVG+XML; charset=utf-8\r\n", s("svg")},
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nX-Note: image/png\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureTypeOfAnswer(s(c.header)), c.type) << c.header;
}

// The pictures are each served as 100 bytes, and /img.php answers with 300 bytes typed as
// image/png.
class ModernScan : public CrawlTest
{
protected:
    ModernScan()
    {
        web.site.page(s("/modern/page.htm"), R"html(<img src="old.jpg"><img srcset="new.webp 1x, new2.webp 2x">
            <img data-src="lazy.jpg"><img src="q.jpg?w=800"><a href="big.png?v=2">big</a><a href="next.htm">n</a>)html");
        web.site.page(s("/modern/next.htm"), R"html(<div style="background:url(bg.jpg)"></div>)html");
        for (const char *name : {"old.jpg", "new2.webp", "lazy.jpg", "q.jpg", "big.png", "bg.jpg"})
            web.site.file(s("/modern/") + s(name), QByteArray(100, 'x'));
        web.site.file(s("/img.php"), QByteArray(300, 'p'), "image/png");
    }

    void modern(bool on) { Key::ModernPages.save(on ? 1 : 0); }
};

// Level 1 lets the scan follow next.htm, which is where bg.jpg comes from. found is cleared so the
// modern scan's rows are compared on their own. Row 3 is q.jpg?w=800: its query stays in the
// request, and the file's 100 bytes become its size.
TEST_F(ModernScan, ListsTodaysPicturesOnlyInModernMode)
{
    scan(web.url(s("/modern/page.htm")), 1);
    // The classic rules read "data-src" as "src" and drop the rest.
    EXPECT_EQ(foundAddresses(), addresses({s("site:/modern/old.jpg"), s("site:/modern/lazy.jpg")}));

    engine.found.clear();
    modern(true);
    scan(web.url(s("/modern/page.htm")), 1);
    EXPECT_EQ(foundAddresses(), addresses({s("site:/modern/old.jpg"), s("site:/modern/new2.webp"),
                                           s("site:/modern/lazy.jpg"), s("site:/modern/q.jpg?w=800"),
                                           s("site:/modern/big.png?v=2"), s("site:/modern/bg.jpg")}));
    EXPECT_EQ(engine.found.record(3).Size, s("100"));
}

// In modern mode a start address whose answer is a picture becomes the single found row, with its
// 300-byte size; in classic mode the same address yields nothing.
TEST_F(ModernScan, AStartAddressThatIsAPictureIsTheFoundFile)
{
    modern(true);
    scan(web.url(s("/img.php?id=7")), 0);
    ASSERT_EQ(foundAddresses(), addresses({s("site:/img.php?id=7")}));
    EXPECT_EQ(engine.found.record(0).Size, s("300"));

    engine.found.clear();
    modern(false);
    scan(web.url(s("/img.php?id=7")), 0);
    EXPECT_TRUE(foundAddresses().isEmpty());
}
} // namespace
