/*
 * Tests the search for a Netscape browser's address among windows on the test display. A top-level
 * window counts only when its caption ends exactly in " - Netscape", and the address is the text
 * of an "Edit" window found depth first below it. The fixture's browser() nests that field inside
 * a toolbar beside a Button, so the search has to pass a window that is not an Edit. Without a
 * test display, every test is skipped.
 */
#include <gtest/gtest.h>

#include "browser/windowsearch.h"
#include "support/privatedesktop.h"

namespace {
class WindowSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasTestDisplay())
            GTEST_SKIP() << "no Xvfb";
    }

    // A browser window with its address field nested one level down, beside another field.
    unsigned long browser(const QString &caption, const QString &address)
    {
        const unsigned long top = windows.create(caption);
        TestWindows::Options inner;
        inner.parent = top;
        const unsigned long toolbar = windows.create(QStringLiteral("toolbar"), inner);
        // The Button is made after the toolbar, under the same top window, so a search that looked
        // at all children first would meet it before the Edit two levels down.
        inner.className = "Button";
        windows.create(QStringLiteral("Go"), inner);
        inner.parent = toolbar;
        inner.className = "Edit";
        windows.create(address, inner);
        return top;
    }

    TestWindows windows;
};

TEST_F(WindowSearch, OnlyACaptionEndingInNetscapeCounts)
{
    // A bare " - Netscape" counts; a version after the name, lower case, a missing space or the
    // name at the start all fail.
    const struct {
        const char *caption;
        bool found;
    } cases[] = {
        {"Bilder - Netscape", true},    {" - Netscape", true},        {"Netscape Navigator", false},
        {"Bilder - Netscape 7", false}, {"Bilder - netscape", false}, {"Bilder -Netscape", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        // Each case gets its own TestWindows, scoped to the loop body, so its window is the only
        // Netscape caption the search can meet.
        TestWindows own;
        const unsigned long top = own.create(QLatin1String(c.caption));
        TestWindows::Options field;
        field.parent = top;
        field.className = "Edit";
        own.create(QStringLiteral("http://found/"), field);
        EXPECT_EQ(FindNetscapeAddress(), c.found ? QStringLiteral("http://found/") : QString());
    }
}

TEST_F(WindowSearch, TheEditFieldIsFoundDepthFirst)
{
    const unsigned long top = browser(QStringLiteral("Seite - Netscape"), QStringLiteral("http://a.example/"));
    EXPECT_EQ(FindEditText(top), QStringLiteral("http://a.example/"));
    EXPECT_EQ(FindNetscapeAddress(), QStringLiteral("http://a.example/"));
}

TEST_F(WindowSearch, TheFirstNetscapeWindowEndsTheSearchEvenWithoutText)
{
    browser(QStringLiteral("Later - Netscape"), QStringLiteral("http://later/"));
    const unsigned long first = browser(QStringLiteral("First - Netscape"), QString());
    // The empty browser is raised to the front; the search must stop at this first Netscape window
    // and give the empty text rather than go on to "Later".
    windows.raise(first);
    EXPECT_EQ(FindNetscapeAddress(), QString());
}

TEST_F(WindowSearch, AnEmptyEditFieldGivesWayToTheNextOne)
{
    const unsigned long top = windows.create(QStringLiteral("x - Netscape"));
    TestWindows::Options field;
    field.parent = top;
    field.className = "Edit";
    windows.create(QStringLiteral("http://second/"), field);
    // Two Edit siblings, one of them empty: the result must be the one with text, whichever of
    // them the search meets first.
    windows.create(QString(), field);
    EXPECT_EQ(FindEditText(top), QStringLiteral("http://second/"));
}
} // namespace
