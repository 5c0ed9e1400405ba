/*
 * Tests the DesktopWindows query functions against real windows made through a TestWindows helper
 * on a test display. Each test creates windows with chosen title, position, class, mapping,
 * decoration or parent, then checks what topLevelWindows, text, rectangle, className, style,
 * children and postClose report for them. The fixture skips every test when HasTestDisplay is
 * false, so the windows member is only used once a display is known to exist.
 */
#include <gtest/gtest.h>

#include "platform/desktopwindows.h"
#include "support/privatedesktop.h"

namespace {
using namespace DesktopWindows;

class DesktopWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp stops the test body from running, so no test creates a window without
        // a display.
        if (!HasTestDisplay())
            GTEST_SKIP() << "no Xvfb";
    }
    TestWindows windows;
};

TEST_F(DesktopWindowsTest, TopLevelWindowsComeTopmostFirst)
{
    const Handle a = windows.create(QStringLiteral("a"));
    const Handle b = windows.create(QStringLiteral("b"));
    const Handle c = windows.create(QStringLiteral("c"));
    // Raising a after creating c puts a above c, and c, made after b, stays above b; topmost
    // first, the expected order is therefore a, c, b.
    windows.raise(a);
    const QList<Handle> all = topLevelWindows();
    ASSERT_TRUE(all.contains(a) && all.contains(b) && all.contains(c));
    EXPECT_LT(all.indexOf(a), all.indexOf(c));
    EXPECT_LT(all.indexOf(c), all.indexOf(b));
}

TEST_F(DesktopWindowsTest, CaptionsFromEitherNameAndBounded)
{
    const Handle modern = windows.create(QStringLiteral("Grüße – Opera"));
    TestWindows::Options legacy;
    legacy.legacyName = true;
    const Handle old = windows.create(QStringLiteral("Caf\u00e9 - Netscape"), legacy);
    EXPECT_EQ(text(modern, 1024), QStringLiteral("Grüße – Opera"));
    EXPECT_EQ(text(old, 1024), QStringLiteral("Caf\u00e9 - Netscape"));
    // The bound counts characters, not bytes: four characters of the multibyte title give "Grüß".
    EXPECT_EQ(text(modern, 4), QStringLiteral("Grüß"));
    const Handle huge = windows.create(QString(100000, u'x'));
    // A 100000-character title is cut to exactly the 1024 characters asked for, and a bound of 0
    // gives the null QString.
    EXPECT_EQ(text(huge, 1024).size(), 1024);
    EXPECT_EQ(text(huge, 0), QString());
}

TEST_F(DesktopWindowsTest, StyleRectangleChildrenAndClass)
{
    TestWindows::Options at;
    at.x = 30;
    at.y = 40;
    at.width = 200;
    at.height = 100;
    at.className = "Browser";
    const Handle shown = windows.create(QStringLiteral("shown"), at);
    const Rect r = rectangle(shown);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    // Right and bottom are the far edges: 30 + 200 = 230 and 40 + 100 = 140.
    EXPECT_EQ(r.right, 230);
    EXPECT_EQ(r.bottom, 140);
    EXPECT_EQ(className(shown, 256), QStringLiteral("Browser"));
    EXPECT_EQ(className(shown, 3), QStringLiteral("Bro"));
    // A mapped, decorated window reports both flags; each option below removes exactly one of
    // them.
    EXPECT_EQ(style(shown), VisibleStyle | BorderStyle);

    TestWindows::Options hidden, bare, popup;
    hidden.mapped = false;
    bare.undecorated = true;
    popup.overrideRedirect = true;
    EXPECT_EQ(style(windows.create(QStringLiteral("hidden"), hidden)), BorderStyle);
    EXPECT_EQ(style(windows.create(QStringLiteral("bare"), bare)), VisibleStyle);
    // An override-redirect window loses BorderStyle just as an undecorated one does.
    EXPECT_EQ(style(windows.create(QStringLiteral("popup"), popup)), VisibleStyle);

    TestWindows::Options child;
    child.parent = shown;
    const Handle first = windows.create(QStringLiteral("first"), child);
    const Handle second = windows.create(QStringLiteral("second"), child);
    // Children come newest first, the later-made second before first.
    EXPECT_EQ(children(shown), (QList<Handle>{second, first}));
    // A window made without a className reports the empty class.
    EXPECT_EQ(className(first, 256), QString());
}

TEST_F(DesktopWindowsTest, AWindowThatIsGoneGivesNothingAndFailsNothing)
{
    // An id no window was created with: each query gives its empty value and postClose returns
    // without failing the test.
    const Handle gone = 0x7fffff;
    EXPECT_EQ(text(gone, 1024), QString());
    EXPECT_EQ(style(gone), 0u);
    EXPECT_TRUE(children(gone).isEmpty());
    postClose(gone);
    EXPECT_EQ(className(gone, 256), QString());
}

TEST_F(DesktopWindowsTest, ACloseRequestReachesTheWindow)
{
    const Handle w = windows.create(QStringLiteral("close me"));
    postClose(w);
    // closeRequests lists every close message the helper's windows received, here exactly one, for
    // w.
    EXPECT_EQ(windows.closeRequests(), QList<unsigned long>{w});
}
} // namespace
