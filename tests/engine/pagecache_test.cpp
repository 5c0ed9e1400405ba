#include <gtest/gtest.h>

#include "support/qtprinters.h"

#include "engine/pagecache.h"

namespace {
// A page of n characters of text: 2n bytes.
CachedPage page(int n, const QString &failure = QString())
{
    return CachedPage{QString(n, u'x'), QString(), failure};
}

TEST(PageCache, TheOldestPagesGoFirstWhenTheBudgetIsExceeded)
{
    struct Insert {
        const char *address;
        CachedPage page;
    };
    struct Case {
        const char *what;
        qint64 budget;
        std::vector<Insert> inserts;
        // The addresses kept, in order of the alphabet.
        const char *kept;
        qint64 bytes;
    };
    const Case cases[] = {
        {"all fit", 100, {{"a", page(10)}, {"b", page(15)}}, "a b", 50},
        {"exactly the budget", 80, {{"a", page(20)}, {"b", page(20)}}, "a b", 80},
        {"the oldest goes", 100, {{"a", page(20)}, {"b", page(20)}, {"c", page(20)}}, "b c", 80},
        {"as many go as room is needed",
         100,
         {{"a", page(10)}, {"b", page(10)}, {"c", page(10)}, {"d", page(40)}},
         "c d",
         100},
        // A page kept again is the newest: the one after it goes first.
        {"a page kept again", 100, {{"a", page(20)}, {"b", page(20)}, {"a", page(5)}, {"c", page(30)}}, "a c", 70},
        // Nothing makes room for a page that can never fit.
        {"larger than the budget", 40, {{"a", page(10)}, {"big", page(21)}}, "a", 20},
        {"a failure counts",
         40,
         {{"a", page(10)}, {"gone", page(0, QStringLiteral("HTTP 404 Not Found"))}},
         "gone",
         36},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PageCache cache(c.budget);
        QStringList all;
        for (const Insert &insert : c.inserts) {
            cache.insert(QString::fromUtf8(insert.address), insert.page);
            all.append(QString::fromUtf8(insert.address));
        }
        QStringList kept;
        for (const QString &address : all)
            if (cache.find(address) && !kept.contains(address))
                kept.append(address);
        kept.sort();
        EXPECT_EQ(kept.join(u' '), QString::fromUtf8(c.kept));
        EXPECT_EQ(cache.bytes(), c.bytes);
    }
}

TEST(PageCache, KeepsTheWholeAnswerUntilCleared)
{
    PageCache cache;
    cache.insert(QStringLiteral("http://host/a.htm"), {QStringLiteral("<p>"), QStringLiteral("HTTP/1.1 200 OK"), {}});
    cache.insert(QStringLiteral("http://host/gone.htm"), page(0, QStringLiteral("HTTP 404 Not Found")));
    const std::optional<CachedPage> a = cache.find(QStringLiteral("http://host/a.htm"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, QStringLiteral("<p>"));
    EXPECT_EQ(a->header, QStringLiteral("HTTP/1.1 200 OK"));
    EXPECT_EQ(cache.find(QStringLiteral("http://host/gone.htm"))->failure, QStringLiteral("HTTP 404 Not Found"));
    EXPECT_FALSE(cache.find(QStringLiteral("http://host/b.htm")));

    cache.clear();
    EXPECT_FALSE(cache.find(QStringLiteral("http://host/a.htm")));
    EXPECT_EQ(cache.bytes(), 0);
}
// Pages come back exactly as they were kept, however they are held: texts of one byte a character,
// texts beyond it (a lone half of a surrogate pair too), empty and null texts; each counts two bytes
// a character.
TEST(PageCache, EveryTextComesBackAsItWasKept)
{
    const QString texts[] = {QStringLiteral("<img src=\"a.jpg\">"), QString::fromUtf8("caf\xC3\xA9 \xC3\xBF"),
                             QString::fromUtf8("\xE2\x82\xAC \xF0\x9F\x98\x80"), QString(1, QChar(0xD800)) + u'x',
                             QString(3, QChar(0)), QStringLiteral(""), QString()};
    PageCache cache;
    qint64 bytes = 0;
    for (const QString &text : texts) {
        const QString address = QString::number(bytes);
        cache.insert(address, CachedPage{text, QStringLiteral("HTTP/1.1 200 OK\r\n"), QString()});
        bytes += 2 * (text.size() + 17);
        const std::optional<CachedPage> back = cache.find(address);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->text, text);
        EXPECT_EQ(back->text.isNull(), text.isNull());
        EXPECT_EQ(back->header, QStringLiteral("HTTP/1.1 200 OK\r\n"));
        EXPECT_TRUE(cache.contains(address));
    }
    EXPECT_EQ(cache.bytes(), bytes);
}

} // namespace
