/*
 * Checks how the main window lays out for each stored mode and look by restarting the program for
 * every case and reading widget sizes, positions, visibility and menu checks. The Expected table
 * holds one row per mode. The mode menu test switches layouts on a running program and checks that
 * the hidden boxes keep their values.
 */
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListView>

#include "core/settingkeys.h"
#include "programfixture.h"
#include "ui/mainwindow.h"

namespace {
using MainLayout = ProgramFixture;

// Expected state for one mode: the found list's width, which optional widgets are shown, the top
// of each widget in the level block and the separator below it, and which mode entry is checked.
struct Expected {
    const char *mode;
    int listWidth;
    bool scanState, preview, clearList;
    int levelLabelTop, levelTop, directTop, levelOnlyTop, serverOnlyTop, lineTop, foundPicsTop;
    bool easyChecked, advancedChecked;
};

// Twips divided by 15: Easy and Advanced as laid out, anything else as designed.
constexpr Expected Layouts[] = {
    {"Easy", 433, false, false, false, 50, 48, 48, 68, 88, 120, 136, true, false},
    {"Advanced", 325, true, true, true, 48, 46, 46, 66, 86, 112, 138, false, true},
    {"Profi", 325, true, true, false, 48, 46, 46, 66, 86, 112, 138, false, false},
};

// Each row saves its mode, starts the program, compares every value and resets, so the next mode
// is read at start-up. "Profi" has no menu entry, so neither entry is checked; its preview box is
// shown and its clear-list box stays hidden.
TEST_F(MainLayout, EachModeLaysOutTheWindow)
{
    for (const Expected &e : Layouts) {
        SCOPED_TRACE(e.mode);
        Key::Mode.save(QLatin1String(e.mode));
        ASSERT_TRUE(start());
        EXPECT_EQ(child<QListView>(QStringLiteral("lstFoundURLs"))->width(), e.listWidth);
        EXPECT_EQ(child<QLabel>(QStringLiteral("lblScanState"))->isVisible(), e.scanState);
        EXPECT_EQ(child<QCheckBox>(QStringLiteral("chkPreview"))->isVisible(), e.preview);
        EXPECT_EQ(child<QCheckBox>(QStringLiteral("chkClearList"))->isVisible(), e.clearList);
        // txtLevel and scrLevel share one top; every other widget has its own.
        const std::pair<const char *, int> tops[] = {
            {"lblLevel", e.levelLabelTop},      {"txtLevel", e.levelTop},         {"scrLevel", e.levelTop},
            {"chkDirectDownload", e.directTop}, {"chkLevelOnly", e.levelOnlyTop}, {"chkServerOnly", e.serverOnlyTop},
            {"linSeparator(0)", e.lineTop},     {"lblFoundPics", e.foundPicsTop},
        };
        for (const auto &[name, top] : tops)
            EXPECT_EQ(child<QWidget>(QLatin1String(name))->y(), top) << name;
        EXPECT_EQ(child<QAction>(QStringLiteral("ml_ModeEasy"))->isChecked(), e.easyChecked);
        EXPECT_EQ(child<QAction>(QStringLiteral("ml_ModeAdvanced"))->isChecked(), e.advancedChecked);
        program.reset();
    }
}

// Preview starts checked from the stored key. In Easy both optional boxes are hidden but keep
// their checks, the preview key still holds "1", and the list widens to 433.
TEST_F(MainLayout, TheModeMenuSwitchesLayoutsAndKeepsTheHiddenBoxesValues)
{
    Key::Mode.save(QStringLiteral("Advanced"));
    Key::chkPreview.save(1);
    ASSERT_TRUE(start());
    auto *preview = child<QCheckBox>(QStringLiteral("chkPreview"));
    auto *clearList = child<QCheckBox>(QStringLiteral("chkClearList"));

    child<QAction>(QStringLiteral("ml_ModeEasy"))->trigger();
    EXPECT_EQ(Key::Mode.value(), QStringLiteral("Easy"));
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(clearList->isVisible());
    EXPECT_TRUE(preview->isChecked());
    EXPECT_TRUE(clearList->isChecked());
    EXPECT_EQ(Key::chkPreview.value(), QStringLiteral("1"));
    EXPECT_EQ(child<QListView>(QStringLiteral("lstFoundURLs"))->width(), 433);
    EXPECT_TRUE(child<QAction>(QStringLiteral("ml_ModeEasy"))->isChecked());

    // A second click on the checked entry keeps it checked.
    child<QAction>(QStringLiteral("ml_ModeEasy"))->trigger();
    EXPECT_TRUE(child<QAction>(QStringLiteral("ml_ModeEasy"))->isChecked());

    // Switching back shows the boxes again and moves the check to the Advanced entry alone.
    child<QAction>(QStringLiteral("ml_ModeAdvanced"))->trigger();
    EXPECT_EQ(Key::Mode.value(), QStringLiteral("Advanced"));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(child<QAction>(QStringLiteral("ml_ModeEasy"))->isChecked());
    EXPECT_TRUE(child<QAction>(QStringLiteral("ml_ModeAdvanced"))->isChecked());
}

// View "1" gives sunken frames and a 90-pixel preview. "0" and the non-numeric "flach" give plain
// frames and 88 pixels. The list is 160 high in every case.
TEST_F(MainLayout, TheLookSetsFramesAndThePreviewHeight)
{
    const struct {
        const char *view;
        int previewHeight;
        QFrame::Shadow shadow;
    } cases[] = {{"0", 88, QFrame::Plain}, {"1", 90, QFrame::Sunken}, {"flach", 88, QFrame::Plain}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.view);
        Key::View.save(QLatin1String(c.view));
        ASSERT_TRUE(start());
        EXPECT_EQ(child<QFrame>(QStringLiteral("picPreview"))->height(), c.previewHeight);
        EXPECT_EQ(child<QListView>(QStringLiteral("lstFoundURLs"))->height(), 160);
        EXPECT_EQ(child<QListView>(QStringLiteral("lstFoundURLs"))->frameShadow(), c.shadow);
        EXPECT_EQ(child<QLabel>(QStringLiteral("lblScanState"))->frameShadow(), c.shadow);
        program.reset();
    }
}
} // namespace
