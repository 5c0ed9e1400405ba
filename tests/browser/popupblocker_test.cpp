/*
 * Tests KillPopUps against real windows that TestWindows creates on a test display. It also tests
 * the program's ml_PopUpKiller menu entry and its tmrPopUp timer, which fires every second. The
 * first two tests call KillPopUps directly and compare the close requests that TestWindows
 * records. The last two start the program and check how the stored PopUpKiller setting and the
 * menu entry switch the timer. Every test is skipped when no test display exists.
 */
#include <QAction>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "browser/popupblocker.h"
#include "core/eventwait.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "programfixture.h"
#include "support/privatedesktop.h"

namespace {
class PopUpBlocker : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (!HasTestDisplay())
            GTEST_SKIP() << "no Xvfb";
    }

    TestWindows windows;
};

TEST_F(PopUpBlocker, OnlySmallFramedVisibleBrowserWindowsAreClosed)
{
    struct Case {
        const char *caption;
        TestWindows::Options options;
        bool closed;
    };
    // Builds default options with only the size changed.
    const auto at = [](int w, int h) {
        TestWindows::Options o;
        o.width = w;
        o.height = h;
        return o;
    };
    // Each special case starts from a size that would be closed and changes one property, so that
    // property alone decides the outcome.
    TestWindows::Options hidden = at(400, 150), parked = at(400, 150), bare = at(300, 100), menu = at(300, 100);
    hidden.mapped = false;
    parked.x = parked.y = -32000;
    bare.undecorated = true;
    menu.overrideRedirect = true;
    // Sizes up to 500 by 200 inclusive are closed, while 501 wide or 201 tall are kept. The
    // browser-name suffix match is case-sensitive. Windows without such a suffix, like the text
    // editor, are kept.
    const Case cases[] = {
        {"Werbung - Microsoft Internet Explorer", at(400, 150), true},
        {"Breit - Internet Explorer", at(501, 150), false},
        {"Hoch - Internet Explorer", at(400, 201), false},
        {"Grenze - Opera", at(500, 200), true},
        {"Klein - Netscape", at(120, 80), true},
        {"klein - internet explorer", at(400, 150), false},
        {"Versteckt - Internet Explorer", hidden, false},
        {"Minimiert - Internet Explorer", parked, false},
        {"Rahmenlos - Opera", bare, false},
        {"Menue - Netscape", menu, false},
        {"Texteditor", at(400, 150), false},
    };
    QList<unsigned long> expected;
    for (const Case &c : cases) {
        const unsigned long w = windows.create(QLatin1String(c.caption), c.options);
        if (c.closed)
            expected.append(w);
    }
    KillPopUps();
    QList<unsigned long> closed = windows.closeRequests();
    // Sorted because close requests need not arrive in the order the windows were created.
    std::sort(closed.begin(), closed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(closed, expected);
}

TEST_F(PopUpBlocker, TheRectangleIsThatOfTheFirstWindowWithTheSameCaption)
{
    TestWindows::Options small, large;
    large.width = 800;
    const unsigned long smallOne = windows.create(QStringLiteral("Twin - Opera"), small);
    const unsigned long largeOne = windows.create(QStringLiteral("Twin - Opera"), large);
    // With the large twin on top, the caption lookup gives the large rectangle, so neither twin is
    // closed.
    windows.raise(largeOne);
    KillPopUps();
    EXPECT_TRUE(windows.closeRequests().isEmpty());
    // With the small twin on top, its rectangle is used for both windows of that caption.
    windows.raise(smallOne);
    KillPopUps();
    // Both walk steps find the small twin first and close it.
    EXPECT_EQ(windows.closeRequests(), (QList<unsigned long>{smallOne, smallOne}));
}

TEST_F(PopUpBlocker, TheTickedEntryClosesTheFirstWithinASecondAndSwitchingOffStopsAndStores)
{
    // Stored before start, so the program reads the mark as it starts up.
    Key::PopUpKiller.save(1);
    ASSERT_TRUE(start());
    auto *timer = child<QTimer>(QStringLiteral("tmrPopUp"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);

    TestWindows::Options tall, wide, hidden, parked;
    wide.width = 501;
    tall.height = 201;
    hidden.mapped = false;
    parked.x = parked.y = -32000;
    // With default options the window qualifies for closing. Each other window differs from it in
    // exactly one closing condition.
    const unsigned long popUp = windows.create(QStringLiteral("Pop-Up - Internet Explorer"));
    windows.create(QStringLiteral("Breit - Internet Explorer"), wide);
    windows.create(QStringLiteral("Hoch - Internet Explorer"), tall);
    windows.create(QStringLiteral("pop-up - internet explorer"));
    windows.create(QStringLiteral("Versteckt - Internet Explorer"), hidden);
    windows.create(QStringLiteral("Minimiert - Internet Explorer"), parked);

    // 1.5 seconds allows for one 1-second tick plus some slack.
    EXPECT_TRUE(WaitFor([&] { return !windows.closeRequests().isEmpty(); }, 1500));
    EXPECT_EQ(windows.closeRequests().first(), popUp);
    // Waits past at least one more tick. Later requests may repeat, but each must still target
    // only the pop-up.
    WaitFor([] { return false; }, 1100);
    for (unsigned long w : windows.closeRequests())
        EXPECT_EQ(w, popUp);

    auto *entry = child<QAction>(QStringLiteral("ml_PopUpKiller"));
    // Triggering the entry flips its check, stops or starts the timer, and stores 0 or 1 to match.
    entry->trigger();
    EXPECT_FALSE(entry->isChecked());
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(Key::PopUpKiller.value(), QStringLiteral("0"));
    entry->trigger();
    EXPECT_TRUE(entry->isChecked());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(Key::PopUpKiller.value(), QStringLiteral("1"));
}

TEST_F(PopUpBlocker, AtStartTheStoredMarkOnlySwitchesTheTimer)
{
    // With no stored value, the entry starts unchecked, the timer stays stopped, and starting the
    // program writes nothing.
    ASSERT_TRUE(start());
    EXPECT_FALSE(child<QAction>(QStringLiteral("ml_PopUpKiller"))->isChecked());
    EXPECT_FALSE(child<QTimer>(QStringLiteral("tmrPopUp"))->isActive());
    EXPECT_EQ(Stored(Section::Tools, "PopUpKiller"), QStringLiteral("<none>"));
}
} // namespace
