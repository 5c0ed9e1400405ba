/*
 * Switches the window between busy and idle: ShowBusy disables every control that could start
 * other work, while StopAll and EndDownload clear run state, cancel transfers and enable the idle
 * set again. AbandonRuns only clears flags and transfers, so loops stop without the window being
 * touched. The display resets put caption, bar and labels back to their starting values.
 */
#include "engine/stopreset.h"

#include "core/constants.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "engine/engine.h"

namespace {
// The controls both operations enable unconditionally.
constexpr Control AlwaysEnabled[] = {
    Control::txtURL,
    Control::cmdGrabURL,
    Control::lstFoundURLs,
    Control::chkServerOnly,
    Control::chkDirectDownload,
    Control::lblFileInfo0,
    Control::lblFileInfo1,
    Control::lblFileInfo2,
    Control::txtLevel,
    Control::scrLevel,
    Control::ml_config,
    Control::chkClearList,
    Control::lblLevel,
    Control::ml_CheckForNewVersion,
    Control::ml_LoadList,
    Control::ml_Tools,
    Control::ml_ResetConfig,
    Control::ml_Wizard,
    Control::ml_ImportFav,
    Control::ml_FindnScan,
};

void enableIdleControls(Engine &engine)
{
    EngineView &view = engine.view();
    for (Control c : AlwaysEnabled)
        view.setEnabled(c, true);
    // Level only stays disabled while the level box reads 0; any other text enables it.
    view.setEnabled(Control::chkLevelOnly, view.text(Control::txtLevel).trimmed() != QLatin1String("0"));
    // Preview stays off while more than one row is selected.
    view.setEnabled(Control::chkPreview, engine.found.selectedCount() <= 1);
    // The site exchange's button takes an address from its list, so an empty list keeps it as it is.
    if (view.entryCount(Control::lstExchange) > 0)
        view.setEnabled(Control::exchangeApply, true);
}

// Disabled while a scan or a download runs; the idle set above enables them again.
constexpr Control BusyDisabled[] = {
    Control::txtURL,
    Control::cmdGrabURL,
    Control::chkClearList,
    Control::lstFoundURLs,
    Control::chkLevelOnly,
    Control::chkServerOnly,
    Control::cmdClearList,
    Control::lblFileInfo0,
    Control::lblFileInfo1,
    Control::lblFileInfo2,
    Control::chkPreview,
    Control::chkDirectDownload,
    Control::txtLevel,
    Control::scrLevel,
    Control::lblLevel,
    Control::ml_config,
    Control::ml_CheckForNewVersion,
    Control::ml_LoadList,
    Control::ml_Tools,
    Control::ml_ResetConfig,
    Control::ml_Wizard,
    Control::ml_ImportFav,
    Control::ml_FindnScan,
    Control::exchangeApply,
};

QString caption()
{
    return QLatin1String(Product::Name);
}
} // namespace

// The fixed set goes first, then the run's own extras; enabling them again is left to the stop
// paths.
void ShowBusy(Engine &engine, std::initializer_list<Control> extra)
{
    EngineView &view = engine.view();
    view.setBusyPointer(true);
    for (Control c : BusyDisabled)
        view.setEnabled(c, false);
    for (Control c : extra)
        view.setEnabled(c, false);
}

void ResetRunDisplays(Engine &engine)
{
    engine.scan.ReceivedBytes = 0;
    engine.view().setCaption(caption());
    engine.view().setProgress(0);
    ResetDownloadedPicsLabel(engine);
}

void ResetFoundPicsLabel(Engine &engine)
{
    engine.view().setText(Control::lblFoundPics, QLatin1Char('0') + LangText(9) + QLatin1String(" (0 MB)"));
}

void ResetDownloadedPicsLabel(Engine &engine)
{
    QString text = LangText(134);
    text.replace(QLatin1String("VAR2"), QLatin1String("0")).replace(QLatin1String("VAR1"), QLatin1String("0"));
    engine.view().setText(Control::lblDownloadedPics, text);
}

void AbandonRuns(Engine &engine)
{
    // The flags are cleared before the cancels, so any loop testing them sees the run as over at
    // its next test.
    engine.scan.IsScanning = false;
    engine.flags.IsDownloading = false;
    engine.flags.TransferPending = false;
    engine.flags.PreviewLoading = false;
    engine.inetDL.Cancel();
    engine.inetHeader.Cancel();
    // The downloads that the scan started for the download after it are that download's.
    if (engine.flags.DownloadAfterScan)
        engine.inetDL.DropPagesAhead();
    else
        engine.inetDL.DropAhead();
    engine.inetHeader.DropAhead();
}

void StopAll(Engine &engine)
{
    AbandonRuns(engine);

    EngineView &view = engine.view();
    view.setBusyPointer(false);
    // With rows found, grabbing and clearing become possible; an empty list leaves both buttons as
    // they were.
    if (engine.found.count() > 0) {
        view.setEnabled(Control::cmdGrab, true);
        view.setEnabled(Control::cmdClearList, true);
    }
    enableIdleControls(engine);
    view.setCaption(caption());
    view.setText(Control::lblScanState, QString());
    view.setText(Control::cmdScan, LangText(125));
}

void EndDownload(Engine &engine)
{
    engine.flags.IsDownloading = false;
    engine.inetDL.Cancel();
    // A direct download leaves the scan's pages and next downloads ahead to the scan.
    if (!engine.scan.IsScanning)
        engine.inetDL.DropAhead();

    EngineView &view = engine.view();
    view.setBusyPointer(false);
    enableIdleControls(engine);
    view.setEnabled(Control::cmdScan, true);
    // Clear list follows the list: enabled only when rows exist.
    view.setEnabled(Control::cmdClearList, engine.found.count() > 0);
    view.setEnabled(Control::lblScanState, true);
    view.setText(Control::cmdGrab, LangText(124));
    view.setCaption(caption() + QLatin1String(" - 100%"));
    view.setProgress(100);
    engine.scan.ReceivedBytes = 0;
    ResetFoundPicsLabel(engine);

    // Caption and bar stay at 100% unless ResetBar is 1 or the wizard drives the run; then they
    // return to 0 at once.
    if (Key::ResetBar.intValue() != 1 && !engine.scan.WizardActive)
        return;
    view.setCaption(caption());
    view.setProgress(0);
    ResetDownloadedPicsLabel(engine);
}
