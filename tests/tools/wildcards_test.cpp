#include <gtest/gtest.h>

#include "support/qtprinters.h"
#include "tools/wildcards.h"

namespace {
TEST(Wildcards, TheListFollowsThePlaceholderTheRangeAndTheZeroFilling)
{
    const struct {
        const char *address;
        qint64 from, to;
        bool zeroFill;
        const char *list;
    } cases[] = {
        {"http://x.example/bild***.gif", 1, 3, true,
         "http://x.example/bild001.gif;http://x.example/bild002.gif;http://x.example/bild003.gif"},
        {"http://x.example/bild***.gif", 1, 3, false,
         "http://x.example/bild1.gif;http://x.example/bild2.gif;http://x.example/bild3.gif"},
        // The longest run is the placeholder; the single asterisk stays.
        {"http://x.example/a*b**c.gif", 7, 8, true, "http://x.example/a*b07c.gif;http://x.example/a*b08c.gif"},
        // Six in a row: the five-asterisk placeholder at the run's start, the sixth stays.
        {"http://x.example/p******.jpg", 2, 2, true, "http://x.example/p00002*.jpg"},
        // A number longer than the placeholder is written in full.
        {"http://x.example/b**.jpg", 120, 120, true, "http://x.example/b120.jpg"},
        // Only the first occurrence takes the number.
        {"http://x.example/**/b**.jpg", 4, 4, false, "http://x.example/4/b**.jpg"},
        {"http://x.example/no star.gif", 1, 3, true, "http://x.example/no star.gif"},
        {"http://x.example/bild*.gif", 5, 2, true, ""},
        // Spaces go, from the address too.
        {"http://x.example/my pics/b*.gif", 1, 2, false,
         "http://x.example/mypics/b1.gif;http://x.example/mypics/b2.gif"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(GenerateWildcards(QLatin1String(c.address), c.from, c.to, c.zeroFill), QLatin1String(c.list));
        // The length is known before the list is built.
        EXPECT_EQ(WildcardListLength(QLatin1String(c.address), c.from, c.to, c.zeroFill), qint64(qstrlen(c.list)));
    }
}

TEST(Wildcards, ARangeBoxTakesDigitsDropsPointsAndFallsBackToZero)
{
    const struct {
        const char *typed;
        const char *accepted;
    } cases[] = {
        {"1.000", "1000"}, {"", "0"}, {".", "0"}, {"0042", "0042"}, {"12a", nullptr}, {"-3", nullptr}, {" 5", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QString> accepted = AcceptedRangeText(QLatin1String(c.typed));
        EXPECT_EQ(accepted.value_or(QStringLiteral("<refused>")),
                  c.accepted ? QLatin1String(c.accepted) : QLatin1String("<refused>"));
    }
}

TEST(Wildcards, ARangeOfMoreThanOneHundredThousandNumbersIsTooLarge)
{
    const struct {
        const char *from, *to;
        bool tooLarge;
    } cases[] = {
        {"0", "99999", false},
        {"1", "100000", false},
        {"0", "100000", true},
        {"5", "2", false},
        {"0", "99999999999999999999", true},
        // An empty box stands for 0.
        {"", "99999", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        EXPECT_EQ(WildcardRangeTooLarge(QLatin1String(c.from), QLatin1String(c.to)), c.tooLarge);
    }
}
} // namespace
