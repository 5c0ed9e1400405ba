/*
 * Checks how the size texts of found rows become byte counts and how the sizes of selected rows
 * are added up. The fixture fills engine.found through add. SumSelectedSizes then writes its total
 * to engine.scan.SelectedBytesTotal. SizeToBytes and AddSaturated are also checked on their own:
 * text that is not a number, rounding, and totals clamped at the qint64 limits.
 */
#include <gtest/gtest.h>
#include <limits>

#include "engine/engine.h"
#include "engine/foundsizes.h"
#include "support/testappdir.h"

namespace {
class FoundSizes : public ::testing::Test
{
protected:
    TestAppDir app;
    Engine engine;

    // Builds a FoundFile from the address, a fixed page address, the size text and two fixed
    // values, then appends it with the address as its key and the given selection.
    void add(const char *address, const char *size, bool selected)
    {
        const FoundFile file{QString::fromUtf8(address), QStringLiteral("http://h/page.html"), QString::fromUtf8(size),
                             QStringLiteral("10"), QStringLiteral("20")};
        engine.found.appendRow(file, file.Address, selected);
    }
};

TEST_F(FoundSizes, SumSelectedSizesSkipsHeadersAndUnselectedRows)
{
    add("http://h/1.gif", "1000", true);
    add("http://h/2.gif", "HTTP/1.1 200 OK\r\nServer: x\r\n", true);
    add("http://h/3.gif", "3000", true);
    add("http://h/4.gif", "5000", false);
    add("http://h/5.gif", "", true);
    add("http://h/6.gif", "not a size", true);
    add("http://h/7.gif", " 3000000000 ", true);
    SumSelectedSizes(engine);
    // Only rows 1, 3 and 7 count: 1000 + 3000 + 3000000000, with the blanks around the last size
    // accepted. Row 4 is unselected, and rows 2, 5 and 6 are not numbers. The qint64 cast is
    // needed because 3000000000 is beyond the 32-bit range.
    EXPECT_EQ(engine.scan.SelectedBytesTotal, 4000 + qint64(3000000000));
}

TEST_F(FoundSizes, TotalsHoldAtTheEndsOfTheRange)
{
    add("http://h/1.gif", "5000000000000000000", true);
    add("http://h/2.gif", "5000000000000000000", true);
    SumSelectedSizes(engine);
    // 5e18 + 5e18 = 1e19, which is beyond 9223372036854775807, so the total stops at the maximum
    // instead of wrapping to a negative value.
    EXPECT_EQ(engine.scan.SelectedBytesTotal, std::numeric_limits<qint64>::max());
    // Deselecting one gives back the exact sum of the other.
    engine.found.setSelected(1, false);
    SumSelectedSizes(engine);
    EXPECT_EQ(engine.scan.SelectedBytesTotal, qint64(5000000000000000000));
}

TEST(FoundSizesText, SumsSaturateInsteadOfWrappingRound)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    // Each case is a total, the bytes added to it and the expected result. {max, -1} gives max -
    // 1, which shows that clamping applies only where the true sum leaves the range.
    const std::tuple<qint64, qint64, qint64> cases[] = {
        {1, 2, 3},      {5000000000000000000, 5000000000000000000, max},   {max, 1, max}, {max, -1, max - 1},
        {min, -1, min}, {-5000000000000000000, -5000000000000000000, min},
    };
    for (const auto &[total, bytes, sum] : cases)
        EXPECT_EQ(AddSaturated(total, bytes), sum) << total << " + " << bytes;
}

TEST(FoundSizesText, SizeTextsAreReadAsNumbers)
{
    // Halves round to the even number: "1.5" and "2.5" both give 2. "9.5e18" is beyond 9.22e18, so
    // it fails just as ±1e300 does.
    const std::tuple<const char *, qint64, bool> cases[] = {
        {"1024", 1024, true},
        {" 12 ", 12, true},
        {"1.5", 2, true},
        {"2.5", 2, true},
        {"6442450944", qint64(6442450944), true},
        {"", 0, false},
        {"abc", 0, false},
        {"HTTP/1.1 200 OK", 0, false},
        // Beyond the 64-bit range a size is no number, never an undefined conversion.
        {"1e300", 0, false},
        {"-1e300", 0, false},
        {"9.5e18", 0, false},
    };
    for (const auto &[text, bytes, valid] : cases) {
        // ok starts as the opposite of the expected result, so each case proves that SizeToBytes
        // sets the flag itself.
        bool ok = !valid;
        EXPECT_EQ(SizeToBytes(QString::fromUtf8(text), &ok), bytes) << text;
        EXPECT_EQ(ok, valid) << text;
    }
}
} // namespace
