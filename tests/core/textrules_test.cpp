/*
 * Checks text helpers: TrimSpaces, ReadNumber, which returns an optional double only when the
 * whole text is a number, RoundedNumberText, which formats with at most two decimals in the
 * current default QLocale, and IndexOfAnyCase. IndexOfAnyCase is held to the result of Qt's own
 * case-insensitive indexOf for every start position and for every 16-bit character at a match's
 * first place.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "core/textrules.h"

namespace {
// Literals are UTF-8, so the non-ASCII test texts must go through fromUtf8.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(TextRules, TrimSpacesRemovesOnlySpaces)
{
    // Only the space character is trimmed; tab and newline stay, and a text of spaces alone
    // becomes empty.
    EXPECT_EQ(TrimSpaces(s("  a b  ")), s("a b"));
    EXPECT_EQ(TrimSpaces(s("\ta\n")), s("\ta\n"));
    EXPECT_EQ(TrimSpaces(s("   ")), QString());
}

TEST(TextRules, ReadNumberRefusesUnitsAndWords)
{
    // Spaces around the number are allowed, and 4294967296 (2^32) shows values beyond 32 bits are
    // kept. Units, trailing words, "inf" and "nan" give no value.
    EXPECT_EQ(ReadNumber(s(" 120 ")), 120.0);
    EXPECT_EQ(ReadNumber(s("-7.5")), -7.5);
    EXPECT_EQ(ReadNumber(s("4294967296")), 4294967296.0);
    for (const char *text : {"", "50px", "100%", "HTTP/1.1 200 OK", "inf", "nan"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadNumber(s(text)).has_value());
    }
}

class RoundedNumbers : public ::testing::Test
{
protected:
    // German uses a comma as its decimal separator; TearDown restores the system locale so later
    // tests are unaffected.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(RoundedNumbers, TwoDecimalsTiesToEvenWithTheUsersSeparator)
{
    struct Case {
        double value;
        const char *text;
    };
    // Values that are exact ties in binary round to an even last digit: 0.125 gives "0,12" and
    // 0.375 gives "0,38". Trailing zeros are dropped (12.999 gives "13"), there is no grouping
    // separator, and 5e9 is written out without an exponent.
    const Case cases[] = {
        {0, "0"},          {1.5, "1,5"},        {0.125, "0,12"}, {0.375, "0,38"},
        {2.0 / 3, "0,67"}, {1234.5, "1234,5"},  {12.999, "13"},  {1048576.0 / 1024 / 1024, "1"},
        {0.001, "0"},      {5e9, "5000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RoundedNumberText(c.value), s(c.text));
    }
    // After the switch to US English the same value uses a point; TearDown resets the default
    // afterwards.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(RoundedNumberText(1234.5), s("1234.5"));
}
// Answers as Qt's own case-insensitive search does, Unicode folding and surrogate pairs included.
TEST(TextRules, IndexOfAnyCaseAnswersAsQtDoes)
{
    // Texts include the long s U+017F, the Kelvin sign U+212A, and characters outside the 16-bit
    // range that occupy surrogate pairs, so folding and pair boundaries are compared with Qt.
    const char *texts[] = {"",
                           "<IMG SRC=a.jpg><img src='b.jpg'>",
                           "<iMg\nsrc = \"x\" SrC=\"y\">",
                           "\u017Frc=\"long s\" \u212Aelvin <frameſet>",
                           "\U0001F600<img \U0001D400src=\"z\"> <imag",
                           "aaaaaab aab <img"};
    const char *needles[] = {"<img", "src=\"", "src = ", "kelvin", "<frameset", "aab", "<", "ab"};
    for (const char *t : texts) {
        const QString text = s(t);
        for (const char *n : needles)
            for (qsizetype from = 0; from <= text.size() + 1; ++from) {
                SCOPED_TRACE(std::string(t) + " | " + n + " | " + std::to_string(from));
                EXPECT_EQ(IndexOfAnyCase(text, QLatin1String(n), from),
                          QStringView(text).indexOf(QLatin1String(n), from, Qt::CaseInsensitive));
            }
    }
}

// Whatever character stands where a match would start, the answer is Qt's: the characters beyond
// ASCII that fold to an ASCII letter start a match too.
TEST(TextRules, IndexOfAnyCaseFoldsEveryFirstCharacterAsQtDoes)
{
    // For every 16-bit code unit, surrogates included, the unit is placed where the needle's first
    // character would be and again after a trailing space. ASSERT stops at the first difference,
    // so a single mismatch does not flood the output across the 5 × 65536 runs.
    for (const char *needle : {"src=", "kelvin", "<a", "i", "frameset"}) {
        const QString rest = QString::fromLatin1(needle + 1);
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            const QString text = QStringLiteral("x.") + QChar(char16_t(c)) + rest + QStringLiteral(" ") + QChar(char16_t(c));
            const qsizetype expected = QStringView(text).indexOf(QLatin1String(needle), 0, Qt::CaseInsensitive);
            ASSERT_EQ(IndexOfAnyCase(text, QLatin1String(needle)), expected) << needle << " U+" << std::hex << unsigned(c);
        }
    }
}
} // namespace
