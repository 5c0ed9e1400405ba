/*
 * Holds the client area's designed layout as a table of rectangles in twips, and the differences
 * between the easy and advanced modes as a second table. PlaceDesignedControls finds each control
 * by its object name, places it, and links the Tab order in table order. ApplyMode then changes
 * one width, top edge or visibility per row for the saved mode. Rows whose control is not found
 * are skipped, so both tables depend on the object names given when the controls are created.
 */
#include "ui/mainlayout.h"

#include <QAction>
#include <QWidget>

#include "core/settingkeys.h"
#include "ui/mainwindow.h"

namespace {
// A control's rectangle in twips, inside the client area or inside the named container.
struct Place {
    // The name is compared exactly with the object names; indexed controls appear as "name(i)".
    const char *name;
    int left, top, width, height;
    // Null means the client area itself; otherwise the container is looked up by name inside the
    // client area, and the rectangle is relative to it.
    const char *container = nullptr;
};

// The client area's size in twips, returned by ClientWidthTwips and ClientHeightTwips.
constexpr int ClientWidth = 6795;
constexpr int ClientHeight = 6525;

// Upper area: the address and the scan options, the scan state and the found count.
// Lower area: the found list with the preview column, the list options and the download.
constexpr Place Designed[] = {
    {"shpFrame(0)", 60, 60, 6675, 2325},
    {"txtURL", 150, 180, 4275, 330},
    {"cmdGrabURL", 4530, 165, 2115, 360},
    {"chkDirectDownload", 150, 690, 4290, 300},
    {"chkLevelOnly", 150, 990, 4290, 300},
    {"chkServerOnly", 150, 1290, 4290, 300},
    {"lblLevel", 4530, 720, 1290, 255},
    {"txtLevel", 5865, 690, 510, 390},
    {"scrLevel", 6390, 690, 255, 390},
    {"cmdScan", 4530, 1125, 2115, 480},
    {"linSeparator(0)", 150, 1680, 6495, 30},
    {"lblScanState", 150, 1740, 6495, 285},
    {"lblFoundPics", 150, 2070, 6495, 225},

    {"shpFrame(1)", 60, 2445, 6675, 4005},
    {"lstFoundURLs", 150, 2520, 4875, 2400},
    {"chkPreview", 5100, 2520, 1545, 300},
    {"picPreview", 5100, 2835, 1545, 1320},
    {"lblProgBarPos(2)", 90, 1080, 1365, 150, "picPreview"},
    {"lblFileInfo(0)", 5100, 4200, 1545, 225},
    {"lblFileInfo(1)", 5100, 4440, 1545, 225},
    {"lblFileInfo(2)", 5100, 4680, 1545, 225},
    {"linSeparator(1)", 150, 5025, 6495, 30},
    {"optListDisplay(0)", 150, 5115, 2115, 300},
    {"optListDisplay(1)", 2295, 5115, 2760, 300},
    {"cmdClearList", 5100, 5070, 1545, 360},
    {"chkClearList", 150, 5475, 4800, 300},
    {"cmdGrab", 5100, 5475, 1545, 600},
    {"lblProgBarPos(0)", 150, 5805, 4800, 270},
    {"lblDownloadedPics", 150, 6135, 6495, 225},
};

// What the two layouts set: a width, a top edge or the visibility of a control.
enum class Field { Width, Top, Visible };
// One difference between the modes, with the value for easy and for advanced; for Visible, 0 hides
// the control and any other value shows it.
struct ModeRow {
    const char *name;
    Field field;
    int easy, advanced;
};

// In easy mode lstFoundURLs widens from 4875 to 6495 twips over the preview column, and
// lblScanState, chkPreview and chkClearList are hidden. The advanced tops and width match the
// Designed table.
constexpr ModeRow ModeTable[] = {
    {"lstFoundURLs", Field::Width, 6495, 4875},  {"lblScanState", Field::Visible, 0, 1},
    {"chkPreview", Field::Visible, 0, 1},        {"chkClearList", Field::Visible, 0, 1},
    {"lblLevel", Field::Top, 750, 720},          {"txtLevel", Field::Top, 720, 690},
    {"scrLevel", Field::Top, 720, 690},          {"chkDirectDownload", Field::Top, 720, 690},
    {"chkLevelOnly", Field::Top, 1020, 990},     {"chkServerOnly", Field::Top, 1320, 1290},
    {"linSeparator(0)", Field::Top, 1800, 1680}, {"lblFoundPics", Field::Top, 2040, 2070},
};

void applyRow(QWidget *control, Field field, int value)
{
    // Width and Top change one edge only: setWidth keeps the left edge, and moveTop keeps the
    // height.
    QRect r = control->geometry();
    switch (field) {
    case Field::Width:
        r.setWidth(TwipsToPixels(value));
        break;
    case Field::Top:
        r.moveTop(TwipsToPixels(value));
        break;
    case Field::Visible:
        // Visibility returns early and leaves the geometry as it was.
        control->setVisible(value != 0);
        return;
    }
    control->setGeometry(r);
}
} // namespace

int ClientWidthTwips()
{
    return ClientWidth;
}

int ClientHeightTwips()
{
    return ClientHeight;
}

void PlaceDesignedControls(QWidget *client)
{
    QWidget *previous = nullptr;
    for (const Place &p : Designed) {
        // A missing container or a missing control skips the row without placing anything.
        QWidget *container = p.container ? client->findChild<QWidget *>(QLatin1String(p.container)) : client;
        QWidget *control = container ? container->findChild<QWidget *>(QLatin1String(p.name)) : nullptr;
        if (!control)
            continue;
        control->setGeometry(TwipsToPixels(p.left), TwipsToPixels(p.top), TwipsToPixels(p.width),
                             TwipsToPixels(p.height));
        // The Tab key follows the table: in each area the left column, then the right one.
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        // Only controls that take Tab focus join the chain; the first of them starts it and has no
        // link before it.
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void ApplyMode(MainWindow &window)
{
    const QString mode = Key::Mode.value();
    const bool easy = mode == QLatin1String("Easy");
    // An unknown mode returns before the menu ticks change.
    if (!easy && mode != QLatin1String("Advanced"))
        return;
    window.menu().ml_ModeEasy->setChecked(easy);
    window.menu().ml_ModeAdvanced->setChecked(!easy);
    // Controls are looked up anywhere in the window, not in one container, and the first match for
    // the name is used.
    for (const ModeRow &row : ModeTable)
        if (QWidget *control = window.findChild<QWidget *>(QLatin1String(row.name)))
            applyRow(control, row.field, easy ? row.easy : row.advanced);
}
