/*
 * Tests a one-line reply made of a quoted address and a quoted title. ParseWindowInfo takes the
 * first quoted field as the address and the next as the title, and FormatWindowInfo writes such a
 * line or refuses an address it cannot represent. The second test checks that every line
 * FormatWindowInfo writes parses back to the same address.
 */
#include <gtest/gtest.h>

#include "platform/ddeclient.h"
#include "platform/windowinfo.h"

namespace {
TEST(WindowInfo, TheAddressIsTheFirstQuotedField)
{
    const struct {
        const char *reply;
        bool valid;
        const char *address;
        const char *title;
    } cases[] = {
        {R"("http://a.example/","Title")", true, "http://a.example/", "Title"},
        // Browsers end the list with a comma and further fields; the walk stops after the title.
        {R"("http://a/","T","",)", true, "http://a/", "T"},
        {R"("http://a/x,y,z","T,itle")", true, "http://a/x,y,z", "T,itle"},
        {R"("","Leere Seite")", true, "", "Leere Seite"},
        {R"("http://a/")", true, "http://a/", ""},
        {R"("http://a/",T "itle" x)", true, "http://a/", "itle"},
        {R"("http://a/", "T")", true, "http://a/", "T"},
        {"http://a/", false, "", ""},
        {R"( "http://a/","T")", false, "", ""},
        {R"("http://a/)", false, "", ""},
        {R"("http://a/"x,"T")", false, "", ""},
        {"", false, "", ""},
        {"\"http://a/\tb\",\"T\"", false, "", ""},
        {"\"http://a/\x7f\",\"T\"", false, "", ""},
        {"\"http://a/\u0085\",\"T\"", false, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        // A reply must open with a quote at once and close the address before a comma or the end.
        // Tab, DEL and C1 controls inside the address make it invalid. After the comma, text up to
        // the next quote is skipped, and a missing title reads as empty.
        const auto info = ParseWindowInfo(QString::fromUtf8(c.reply));
        ASSERT_EQ(info.has_value(), c.valid);
        if (!info)
            continue;
        EXPECT_EQ(info->address, QString::fromUtf8(c.address));
        EXPECT_EQ(info->title, QString::fromUtf8(c.title));
    }
}
// What the browser host writes, Vantrel reads back as it was; what it cannot write, it refuses.
TEST(WindowInfo, TheHostWritesWhatTheReaderTakes)
{
    // 5000 characters, well over the 1024 that the written title keeps.
    const QString longTitle(5000, u'x');
    const struct {
        const char *name;
        QString address;
        QString title;
        // line holds the exact bytes expected, or no value when the address cannot be written.
        std::optional<QByteArray> line;
    } cases[] = {
        {"plain", QStringLiteral("http://a.example/b?c=1,2"), QStringLiteral("Bilder, Seite"),
         QByteArray(R"("http://a.example/b?c=1,2","Bilder, Seite")")},
        {"quotes and controls in the title", QStringLiteral("http://a/"), QStringLiteral("Ein \"Titel\"\nzwei"),
         QByteArray(R"("http://a/","Ein Titel zwei")")},
        {"a long title", QStringLiteral("http://a/"), longTitle,
         "\"http://a/\",\"" + QByteArray(1024, 'x') + '"'},
        {"non-ASCII", QStringLiteral("http://ä.example/ö"), QStringLiteral("Grüße"),
         QStringLiteral("\"http://ä.example/ö\",\"Grüße\"").toUtf8()},
        {"an empty address", QString(), QStringLiteral("Neuer Tab"), QByteArray(R"("","Neuer Tab")")},
        {"a line feed in the address", QStringLiteral("http://a/\nhttp://b/"), QString(), std::nullopt},
        {"a C1 control in the address", QStringLiteral("http://a/\u0085"), QString(), std::nullopt},
        {"a quote in the address", QStringLiteral("http://a/\"x"), QString(), std::nullopt},
        {"an address longer than a reply", QStringLiteral("http://a/") + QString(Dde::MaxReplyBytes, u'a'), QString(),
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Titles are cleaned rather than refused: quotes are dropped, a line feed becomes a space
        // and the text is cut to 1024 characters. An address with a quote, with a control
        // character, or longer than Dde::MaxReplyBytes is refused instead.
        const std::optional<QByteArray> line = FormatWindowInfo(c.address, c.title);
        EXPECT_EQ(line, c.line);
        if (!line)
            continue;
        const auto info = ParseWindowInfo(QString::fromUtf8(*line));
        ASSERT_TRUE(info.has_value());
        // Only the address is compared, since the title may have been changed on writing.
        EXPECT_EQ(info->address, c.address);
    }
}
} // namespace
