#include <gtest/gtest.h>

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
    for (const char *other : {"javascript:alert(1)", "file:///etc/passwd", "ftp://a.example/", "mailto:a@b", "",
                              "www.example.com", "data:text/html,x"})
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
} // namespace
