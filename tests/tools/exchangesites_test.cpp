#include <gtest/gtest.h>
#include <functional>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "support/qtprinters.h"
#include "tools/exchangesites.h"

namespace {
// Loads a shipped language for one test and Deutsch again at its end.
class ShippedLanguage
{
public:
    explicit ShippedLanguage(const char *language)
    {
        Key::Language.save(QLatin1String(language));
        LoadLanguageFile();
    }
    ~ShippedLanguage()
    {
        Key::Language.remove();
        LoadLanguageFile();
    }
};

TEST(ExchangeSites, EveryCategoryNameGivesItsNumberInBothLanguages)
{
    // Language text and number, in the list's order.
    const std::pair<int, const char *> categories[] = {
        {58, "08"}, {59, "14"}, {60, "05"}, {61, "09"}, {62, "01"}, {63, "02"}, {64, "04"}, {65, "12"},
        {66, "03"}, {67, "06"}, {68, "07"}, {69, "15"}, {70, "10"}, {71, "11"}, {72, "13"},
    };
    for (const char *language : {"Deutsch", "English"}) {
        SCOPED_TRACE(language);
        const ShippedLanguage loaded(language);
        const QStringList names = CategoryNames();
        ASSERT_EQ(names.size(), 15);
        for (int i = 0; i < 15; ++i) {
            SCOPED_TRACE(categories[i].first);
            EXPECT_EQ(names.at(i), LangText(categories[i].first));
            EXPECT_EQ(GetCategoryNumber(names.at(i)), QLatin1String(categories[i].second));
        }
        EXPECT_EQ(GetCategoryNumber(names.first() + u' '), QString());
        EXPECT_EQ(GetCategoryNumber(QString()), QString());
    }
    const ShippedLanguage english("English");
    EXPECT_EQ(GetCategoryNumber(QStringLiteral("Architektur")), QString()) << "a name of another language";
}

TEST(ExchangeSites, ADescriptionKeepsBlanksLettersDigitsAndSmallUmlautsOnly)
{
    const struct {
        QString typed, sent;
    } cases[] = {
        {QStringLiteral("Schöne Bäume 2024"), QStringLiteral("Schöne Bäume 2024")},
        {QStringLiteral("Hello, world! (50% off) <b>&amp;"), QStringLiteral("Hello world 50 off bamp")},
        {QStringLiteral("ÄÖÜ ß äöü"), QStringLiteral("  äöü")},
        {QStringLiteral("one\r\ntwo\nthree\tfour"), QStringLiteral("onetwothreefour")},
        {QStringLiteral("café naïve"), QStringLiteral("caf nave")},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(Exchange::TrimAlphaNumeric(c.typed), c.sent);
    }
}

TEST(ExchangeSites, OnlyWebAddressesCountAsAddresses)
{
    for (const char *web : {"http://a.example/", "https://a.example/x?y", "HTTP://A.EXAMPLE"})
        EXPECT_TRUE(IsWebAddress(QLatin1String(web))) << web;
    // A control character would reach the address box as listed (found by fuzzing).
    for (const char *other : {"javascript:alert(1)", "file:///etc/passwd", "ftp://a.example/", "mailto:a@b", "",
                              "www.example.com", "data:text/html,x", "http://a.example/\tb", "http://a.example/x\ry",
                              "https://a.example/\x01", "http://a.example/\x7f"})
        EXPECT_FALSE(IsWebAddress(QLatin1String(other))) << other;
}

TEST(ExchangeSites, ALongListOfOneAddressEndsItsDrawWithThatAddress)
{
    // Every slot of a long list is retried until it gets a new address; with no new one left the
    // draw still ends.
    const QString body = QStringLiteral("http://same/*A\n").repeated(9) + QStringLiteral("*empty\n");
    int picks = 0;
    const QList<ExchangeSite> sites = DrawSites(body, [&](int n) { return picks++ % n; });
    ASSERT_EQ(sites.size(), 1);
    EXPECT_EQ(sites.first().address, QStringLiteral("http://same/"));
    EXPECT_LT(picks, 100);
}

// Six addresses among a million empty lines, a list of just under 1 MiB: whatever the random source
// gives (here always the first line, the last, or an empty one), the draw takes one
// pick per slot and shows all six.
TEST(ExchangeSites, AHostileListIsDrawnWithOnePickPerSlotWhateverTheRandomSourceGives)
{
    QString body;
    for (int i = 0; i < 6; ++i)
        body += QString(166'000, u'\n') + QStringLiteral("http://site%1.example/*Seite %1\n").arg(i);
    ASSERT_LE(body.size(), MaxSiteListLength);
    const struct {
        const char *name;
        std::function<int(int, int)> pick; // (call number, n) -> index
    } sources[] = {
        {"always the first line", [](int, int) { return 0; }},
        {"always the last line", [](int, int n) { return n - 1; }},
        {"always an empty line", [](int, int) { return 1; }},
        {"counting up", [](int call, int n) { return call % n; }},
    };
    for (const auto &source : sources) {
        SCOPED_TRACE(source.name);
        int calls = 0;
        // A draw that retried void picks would never end on some of these sources; past 1,000 calls
        // the source counts up, so that such a draw ends and fails the count instead.
        const QList<ExchangeSite> sites = DrawSites(body, [&](int n) {
            const int call = calls++;
            return call < 1000 ? source.pick(call, n) : call % n;
        });
        EXPECT_LE(calls, SitesPerDraw);
        ASSERT_EQ(sites.size(), 6);
        QStringList addresses;
        for (const ExchangeSite &site : sites)
            addresses.append(site.address);
        addresses.sort();
        EXPECT_EQ(addresses.first(), QStringLiteral("http://site0.example/"));
        EXPECT_EQ(addresses.last(), QStringLiteral("http://site5.example/"));
        EXPECT_EQ(addresses.removeDuplicates(), 0);
    }
}

// A number outside the range asked for is taken as its nearest end, never as a line that is not there.
TEST(ExchangeSites, ARandomNumberOutsideItsRangeDrawsNoLineThatIsNotThere)
{
    const QString body = QStringLiteral("http://a/*A\n\nhttp://b/*B\n\n\n\nhttp://c/*C\n\n");
    for (const int wild : {-1, -1000, 8, 1'000'000}) {
        SCOPED_TRACE(wild);
        const QList<ExchangeSite> sites = DrawSites(body, [&](int) { return wild; });
        EXPECT_EQ(sites.size(), 3);
    }
}

// A list file over 1 MiB is no list (the window then shows text 111); one of exactly 1 MiB is drawn.
TEST(ExchangeSites, AListOverOneMebibyteIsNoList)
{
    QString body = QStringLiteral("http://a.example/*A\n").repeated(6);
    // A long line without an address fills the list up to the bound.
    body += u'*' + QString(MaxSiteListLength - body.size() - 2, u'x') + u'\n';
    ASSERT_EQ(body.size(), MaxSiteListLength);
    int calls = 0;
    EXPECT_EQ(DrawSites(body, [&](int n) { return calls++ % n; }).size(), 1);
    body += u'\n';
    EXPECT_TRUE(DrawSites(body, [&](int n) { return calls++ % n; }).isEmpty());
}
} // namespace
