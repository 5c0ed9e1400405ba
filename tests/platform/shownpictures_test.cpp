/*
 * Tests the line format for the pictures shown on a page. EncodeShownPictures writes a
 * ShownPictures as one JSON object holding a page and a list of pictures, and DecodeShownPictures
 * reads such a line back. Decoding rejects the whole line when the JSON, the page or the length is
 * wrong. Within the pictures list it drops only the bad entries and sets to zero any sizes it
 * cannot use.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "platform/shownpictures.h"

namespace {
// Builds a compact JSON line from a page field and a pictures array. The page defaults to a plain
// web address, so each test can vary just the pictures.
QByteArray line(const QJsonArray &pictures, const QJsonValue &page = QStringLiteral("http://a/"))
{
    return QJsonDocument(QJsonObject{{QStringLiteral("page"), page}, {QStringLiteral("pictures"), pictures}})
        .toJson(QJsonDocument::Compact);
}

TEST(ShownPictures, WrittenAndReadBack)
{
    ShownPictures shown{QStringLiteral("http://a.example/seite"), {}};
    EXPECT_TRUE(shown.add(QStringLiteral("http://a.example/1.jpg"), 640, 480));
    // An upper-case scheme, non-ASCII characters and commas in the query survive the round trip,
    // and zero sizes are accepted.
    EXPECT_TRUE(shown.add(QStringLiteral("HTTPS://b.example/ü.png?x=1,2"), 0, 0));
    const auto read = DecodeShownPictures(EncodeShownPictures(shown));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->page, shown.page);
    ASSERT_EQ(read->pictures.size(), 2);
    EXPECT_EQ(read->pictures[0].address, QStringLiteral("http://a.example/1.jpg"));
    EXPECT_EQ(read->pictures[0].width, 640);
    EXPECT_EQ(read->pictures[0].height, 480);
    EXPECT_EQ(read->pictures[1].address, QStringLiteral("HTTPS://b.example/ü.png?x=1,2"));
}

TEST(ShownPictures, EachPictureWithinItsBounds)
{
    const struct {
        const char *name;
        QJsonValue picture;
        // kept says whether the single picture survives decoding. width and height are the values
        // it must read back as when it is kept.
        bool kept;
        int width, height;
    } cases[] = {
        {"plain", QJsonArray{QStringLiteral("http://a/b.gif"), 10, 20}, true, 10, 20},
        {"a control character", QJsonArray{QStringLiteral("http://a/b\n.gif"), 10, 20}, false, 0, 0},
        {"a C1 control", QJsonArray{QStringLiteral("http://a/b\u0085.gif"), 10, 20}, false, 0, 0},
        {"no web address", QJsonArray{QStringLiteral("file:///etc/passwd"), 10, 20}, false, 0, 0},
        {"a data address", QJsonArray{QStringLiteral("data:image/png;base64,AAAA"), 1, 1}, false, 0, 0},
        {"a relative address", QJsonArray{QStringLiteral("/b.gif"), 1, 1}, false, 0, 0},
        {"too long", QJsonArray{QStringLiteral("http://a/") + QString(ShownPictureLimits::MaxAddressLength, u'b'), 1, 1},
         false, 0, 0},
        {"no address", QJsonArray{17, 1, 1}, false, 0, 0},
        {"not a list", QJsonObject{{QStringLiteral("src"), QStringLiteral("http://a/b.gif")}}, false, 0, 0},
        {"sizes that are no whole pixels", QJsonArray{QStringLiteral("http://a/b.gif"), -3, 1.5}, true, 0, 0},
        {"sizes beyond any picture", QJsonArray{QStringLiteral("http://a/b.gif"), 1e12, QStringLiteral("9")}, true, 0,
         0},
        {"no sizes", QJsonArray{QStringLiteral("http://a/b.gif")}, true, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case becomes the only entry of the list, and the line itself must still decode,
        // because a bad picture drops only that picture.
        const auto read = DecodeShownPictures(line(QJsonArray{c.picture}));
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->pictures.size(), c.kept ? 1 : 0);
        if (!c.kept)
            continue;
        EXPECT_EQ(read->pictures[0].width, c.width);
        EXPECT_EQ(read->pictures[0].height, c.height);
    }
}

TEST(ShownPictures, AtMostTenThousand)
{
    QJsonArray pictures;
    // The loop uses <=, so it appends MaxCount + 1 entries, one more than the limit.
    for (int i = 0; i <= ShownPictureLimits::MaxCount; ++i)
        pictures.append(QJsonArray{QStringLiteral("http://a/%1.jpg").arg(i), 1, 1});
    const auto read = DecodeShownPictures(line(pictures));
    ASSERT_TRUE(read.has_value());
    // Only the first 10000 are kept, so the last kept entry is number 9999 and the extra one is
    // dropped.
    ASSERT_EQ(read->pictures.size(), 10000);
    EXPECT_EQ(read->pictures.last().address, QStringLiteral("http://a/9999.jpg"));
    ShownPictures full = *read;
    // A list already at the limit also refuses further pictures through add.
    EXPECT_FALSE(full.add(QStringLiteral("http://a/more.jpg"), 1, 1));
}

TEST(ShownPictures, ABrokenLineIsNoAnswer)
{
    const struct {
        const char *name;
        QByteArray line;
    } cases[] = {
        {"no JSON", "\"http://a/\",\"T\""},
        {"no page", R"({"pictures":[]})"},
        {"a page with a line feed", line({}, QStringLiteral("http://a/\nb"))},
        {"a page that is no text", line({}, 5)},
        {"longer than the limit", R"({"page":"http://a/","pictures":[)" +
                                      QByteArray(ShownPictureLimits::MaxReplyBytes, ' ') + "]}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each line is either no JSON, has no page, has a page with a line feed or a page that is
        // not text, or exceeds MaxReplyBytes. None of them may yield a value.
        EXPECT_FALSE(DecodeShownPictures(c.line).has_value());
    }
}
} // namespace
