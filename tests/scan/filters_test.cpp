/*
 * Tests the filter checks on their own, against settings saved through Key just before each call.
 * It covers whether filters are active at all, the tag checks on height, width and address
 * keywords, and the size check on a probed size. Limits are stored negated, so -100 means 100.
 */
#include <gtest/gtest.h>

#include "scan/filters.h"
#include "scantest.h"

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

class FiltersTest : public ScanTest
{
};

// Filters act only when Filter is exactly "1", probes are on and the wizard argument is false; "2"
// and "x" count as off.
TEST_F(FiltersTest, FiltersApplyOnlyWhenSwitchedOnAndFilesAreProbed)
{
    struct Case {
        const char *filter;
        const char *dontFinger;
        bool wizard;
        bool active;
    };
    const Case cases[] = {
        {"0", "0", false, false}, {"1", "0", false, true},  {"1", "1", false, false},
        {"1", "0", true, false},  {"2", "0", false, false}, {"x", "0", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.filter) + "/" + c.dontFinger + (c.wizard ? " wizard" : ""));
        Key::Filter.save(s(c.filter));
        Key::DontFingerFiles.save(s(c.dontFinger));
        EXPECT_EQ(FiltersActive(c.wizard), c.active);
    }
}

// With a minimum height of 100, a height passes only as a whole number of at least 100, with
// surrounding spaces allowed. Fractions, units and empty text fail, while "k.A." (no stated size)
// passes. Once the height limit is 0, a percentage height no longer matters and only the width of
// 40 is judged.
TEST_F(FiltersTest, TagSizesBelowTheMinimumOrNotNumbersAreRejected)
{
    Key::scrFilterH.save(-100);
    struct Case {
        const char *height;
        bool passes;
    };
    const Case cases[] = {
        {"80", false},  {"100", true},   {"120", true}, {"99.5", false}, {" 150 ", true},
        {"50%", false}, {"50px", false}, {"", false},   {"k.A.", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(PassesTagFilters(s("http://host/a.jpg"), s(c.height), s("k.A.")), c.passes);
        EXPECT_TRUE(PassesTagFilters(s("http://host/a.jpg"), s("k.A."), s(c.height))); // width is off
    }
    Key::scrFilterH.save(0);
    Key::scrFilterW.save(-40);
    EXPECT_TRUE(PassesTagFilters(s("http://host/a.jpg"), s("10%"), s("40")));
    EXPECT_FALSE(PassesTagFilters(s("http://host/a.jpg"), s("10%"), s("39")));
    // A stored limit that is no number makes the comparison fail, and so rejects.
    Key::scrFilterW.save(s("abc"));
    EXPECT_FALSE(PassesTagFilters(s("http://host/a.jpg"), s("k.A."), s("500")));
}

// Keywords are split at commas and trimmed, and the empty entry does not reject every address.
// Matching ignores case, and a keyword broken by a space in the address does not match.
TEST_F(FiltersTest, KeywordsRejectAddressesHoldingThemInAnyCase)
{
    Key::FilterKeywords.save(s(" thumb, ,small"));
    struct Case {
        const char *address;
        bool passes;
    };
    const Case cases[] = {
        {"http://host/pics/THUMB_a.jpg", false},
        {"http://small.host/a.jpg", false},
        {"http://host/pics/a.jpg", true},
        {"http://host/th umb.jpg", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(PassesTagFilters(s(c.address), s("k.A."), s("k.A.")), c.passes);
    }
}

// Sizes are compared in KB of 1024 bytes, with both bounds inclusive: 10 KB is 10240 and 20 KB is
// 20480. Text that is not a number fails while a limit is set, but passes when both limits are 0.
TEST_F(FiltersTest, SizesAreComparedInKilobytes)
{
    Key::scrFilterMin.save(-10);
    Key::scrFilterMax.save(-20);
    struct Case {
        const char *size;
        bool passes;
    };
    const Case cases[] = {
        {"10239", false}, {"10240", true}, {"20480", true}, {"20481", false}, {"1", false}, {"", false}, {"abc", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(PassesSizeFilters(s(c.size)), c.passes);
    }
    Key::scrFilterMin.save(0);
    Key::scrFilterMax.save(0);
    EXPECT_TRUE(PassesSizeFilters(s("abc")));
}
} // namespace
