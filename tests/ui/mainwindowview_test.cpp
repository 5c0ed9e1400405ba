#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>

#include "core/engine.h"
#include "programfixture.h"
#include "ui/mainwindow.h"
#include "ui/progressbar.h"

namespace {
using MainView = ProgramFixture;

TEST_F(MainView, EveryControlTheEngineNamesIsFound)
{
    ASSERT_TRUE(start());
    EngineView &view = program->engine().view();
    const Control withText[] = {
        Control::txtURL,       Control::cmdGrabURL,        Control::cmdScan,          Control::cmdGrab,
        Control::chkClearList, Control::chkLevelOnly,      Control::chkServerOnly,    Control::chkDirectDownload,
        Control::chkPreview,   Control::cmdClearList,      Control::lblFileInfo0,     Control::lblFileInfo1,
        Control::lblFileInfo2, Control::txtLevel,          Control::lblLevel,         Control::lblScanState,
        Control::lblFoundPics, Control::lblDownloadedPics, Control::ml_config,        Control::ml_CheckForNewVersion,
        Control::ml_LoadList,  Control::ml_Tools,          Control::ml_ResetConfig,   Control::ml_Wizard,
        Control::ml_ImportFav, Control::ml_FindnScan,      Control::ml_CreateLogfile,
    };
    for (Control c : withText) {
        SCOPED_TRACE(int(c));
        view.setText(c, QStringLiteral("Probe"));
        EXPECT_EQ(view.text(c), QStringLiteral("Probe"));
    }
    // Windows that do not exist are skipped quietly.
    view.setEnabled(Control::exchangeApply, false);
    EXPECT_EQ(view.text(Control::wizardSearchingCount), QString());
}

TEST_F(MainView, StatesReachWidgetsMenusAndBars)
{
    ASSERT_TRUE(start());
    EngineView &view = program->engine().view();
    view.setEnabled(Control::ml_Tools, false);
    EXPECT_FALSE(child<QMenu>(QStringLiteral("ml_Tools"))->menuAction()->isEnabled());
    view.setEnabled(Control::ml_LoadList, false);
    EXPECT_FALSE(child<QAction>(QStringLiteral("ml_LoadList"))->isEnabled());
    view.setEnabled(Control::optListDisplay, false);
    EXPECT_FALSE(child<QRadioButton>(QStringLiteral("optListDisplay(0)"))->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(QStringLiteral("optListDisplay(1)"))->isEnabled());

    child<QRadioButton>(QStringLiteral("optListDisplay(1)"))->setChecked(true);
    EXPECT_EQ(view.value(Control::optListDisplay), 1);
    child<QScrollBar>(QStringLiteral("scrLevel"))->setValue(-7);
    EXPECT_EQ(view.value(Control::scrLevel), -7);
    child<QAction>(QStringLiteral("ml_CreateLogfile"))->setChecked(true);
    EXPECT_TRUE(view.isChecked(Control::ml_CreateLogfile));

    view.setCaption(QStringLiteral("Vantrel - 40%"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Vantrel - 40%"));
    view.setProgress(40);
    EXPECT_EQ(window().ProgressBar()->Value(), 40);
    view.quit();
    EXPECT_EQ(processEnds, 1);
    // Released bars take no more values.
    view.setProgress(50);
}
} // namespace
