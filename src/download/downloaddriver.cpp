#include "download/downloaddriver.h"

#include <optional>

#include "core/constants.h"
#include "core/eventwait.h"
#include "core/langtext.h"
#include "core/messages.h"
#include "core/programend.h"
#include "core/settingkeys.h"
#include "download/filesystem.h"
#include "download/savenames.h"
#include "download/transferfile.h"
#include "engine/downloadnotice.h"
#include "engine/engine.h"
#include "engine/foundsizes.h"
#include "engine/stopreset.h"
#include "lists/foundlistops.h"
#include "platform/httprequest.h"

namespace {

using RunCount = DownloadSummary;

QString downloadedText(const RunCount &run)
{
    QString text = LangText(134);
    return text.replace(QLatin1String("VAR2"), QString::number(run.rows))
        .replace(QLatin1String("VAR1"), QString::number(run.loaded));
}

// True when the download directory is missing; the run is then over.
bool outputDirMissing(Engine &engine)
{
    if (MakeDefaultOutputDir(engine.OutputDir))
        return false;
    EndDownload(engine);
    ShowMessage(LangText(130).replace(QLatin1String("VAR"), engine.OutputDir), MsgIcon::Exclamation);
    if (!engine.scan.WizardActive) {
        engine.view().showSettingsDialog();
        StopAll(engine);
        EndDownload(engine);
    }
    return true;
}

void prepareWindow(Engine &engine)
{
    if (!engine.scan.WizardActive)
        ResetRunDisplays(engine);
    // cmdGrab stays enabled as the stop button.
    ShowBusy(engine, {Control::cmdScan, Control::lblScanState});
}

// The name a row's file is saved under, and the existing file that makes room for it.
struct SavePlan {
    QString name;
    std::optional<MoveAside> moveAside;
};

// The first numbered name that is free in dir. The first collision moves the existing file to
// number 1, so that the numbers follow the order of the downloads; it moves only once the new file
// is complete, so number 1 is kept for it meanwhile.
SavePlan numberedPlan(const QString &dir, const QString &saveName)
{
    const QString prefix = dir + u'/';
    SavePlan plan;
    int n = 1;
    if (!FileExists(prefix + NumberedName(saveName, 1))) {
        plan.moveAside = MoveAside{prefix + saveName, prefix + NumberedName(saveName, 1)};
        n = 2;
    }
    while (FileExists(prefix + NumberedName(saveName, n))) {
        YieldEventsThrottled();
        ++n;
    }
    plan.name = NumberedName(saveName, n);
    return plan;
}

// With setting SameName 2 a file that exists is kept and its row skipped.
bool keepsExisting(const Engine &engine)
{
    return Key::SameName.intValue() == 2 && !engine.scan.WizardActive;
}

// Where the row's file is saved in dir (setting SameName); none when it is skipped.
std::optional<SavePlan> savePlan(const Engine &engine, const QString &dir, const QString &saveName)
{
    if (!FileExists(dir + u'/' + saveName))
        return SavePlan{saveName, std::nullopt};
    const int sameName = Key::SameName.intValue();
    const bool wizard = engine.scan.WizardActive;
    if (keepsExisting(engine))
        return std::nullopt;
    if (sameName != 1 && !wizard)
        return SavePlan{saveName, std::nullopt};
    // A name without "." has no place for a number.
    if (!saveName.contains(u'.'))
        return std::nullopt;
    return numberedPlan(dir, saveName);
}

bool removesDownloadedRows(const Engine &engine)
{
    return (Key::chkClearList.intValue() == 1 && Key::Mode.value() == QLatin1String("Advanced")) ||
           engine.scan.WizardActive;
}

// Downloads selected row i (which may move up when rows are removed). False when the run was stopped.
bool downloadRow(Engine &engine, int &i, RunCount &run)
{
    const FoundFile file = engine.found.record(i);
    const QString siteDir = SiteDir(file.Address, engine.scan.WizardActive);
    const QString dir = RowDirectory(engine.OutputDir, siteDir);
    if (!siteDir.isEmpty() && !DirExists(dir))
        MakeDirPath(dir);

    bool failed = false;
    if (const std::optional<SavePlan> plan = savePlan(engine, dir, SaveName(file.Address))) {
        if (!engine.flags.IsDownloading)
            return false;
        const bool sizeUnknown = file.Size.contains(QLatin1String(" 200 "), Qt::CaseInsensitive);
        const TransferResult result =
            TransferFile(engine, file.Address, file.PageAddress, plan->name, QString(), sizeUnknown, plan->moveAside);
        if (result.outcome == TransferResult::Outcome::Stopped || !engine.flags.IsDownloading)
            return false;
        failed = !result.received();
        if (failed)
            engine.view().fetchFailed(file.Address, result.reason);
        run.loaded += failed ? 0 : 1;
    }
    if (!engine.flags.IsDownloading)
        return false;
    run.failed += failed ? 1 : 0;
    engine.scan.FailedDownloads += failed ? 1 : 0;
    engine.view().setText(Control::lblDownloadedPics, downloadedText(run));
    // A row whose file failed stays, so the user sees it and can try again.
    if (!failed && removesDownloadedRows(engine)) {
        RemoveListRows(engine, i);
        --i;
    }
    return true;
}

// The files are fetched ahead of their turn, into temporary files of the download directory; each
// is still saved, counted and logged in the list's order. A file whose probe kept it is not asked
// for again.
void planAhead(Engine &engine, const QList<FoundFile> &files)
{
    engine.inetDL.TakeKeptBodiesFrom(engine.inetHeader, qint64(RecheckKeptMinutes()) * 60 * 1000);
    QList<HttpTransfer::Planned> planned;
    for (const FoundFile &file : files) {
        const QString dir = RowDirectory(engine.OutputDir, SiteDir(file.Address, engine.scan.WizardActive));
        if (!(keepsExisting(engine) && FileExists(dir + u'/' + SaveName(file.Address))))
            planned.append({file.Address, FileRequestHeaders(file.PageAddress)});
    }
    engine.inetDL.PlanAhead(planned, engine.OutputDir);
}

// The files of the selected rows, those planned during the scan keeping their places.
void downloadAhead(Engine &engine)
{
    HttpTransfer::setConnectionsPerServer(ConnectionsPerServer());
    QList<FoundFile> files;
    for (int i = 0; i < engine.found.count(); ++i)
        if (engine.found.isSelected(i))
            files.append(engine.found.record(i));
    planAhead(engine, files);
}

// Walks the list in order. False when the run was stopped.
bool downloadRows(Engine &engine, RunCount &run)
{
    downloadAhead(engine);
    const int last = engine.found.count() - 1;
    int i = 0;
    while (i <= last) {
        if (engine.found.isSelected(i) && engine.flags.IsDownloading && !downloadRow(engine, i, run))
            return false;
        if (!engine.flags.IsDownloading)
            return false;
        if (i >= engine.found.count() - 1)
            break;
        ++i;
    }
    return true;
}

// Offers to show the download directory and quits when the settings ask for it; true on quitting.
bool endOfRun(Engine &engine)
{
    if (Key::Notify.intValue() == 1)
        AskToOpenDownloadDirectory(engine);
    if (Key::Quit0.intValue() == 1 && (Key::Quit1.intValue() == 0 || engine.commandLine == QLatin1String("-iestart"))) {
        engine.view().quit();
        return true;
    }
    return false;
}
} // namespace

DownloadSummary DownloadSelected(Engine &engine)
{
    // A scan that unwinds at the program's end downloads nothing directly.
    if (ProgramEnding())
        return {};
    engine.flags.IsDownloading = true;
    if (!engine.scan.IsScanning)
        engine.scan.FailedDownloads = 0;
    if (!engine.scan.WizardActive)
        engine.view().setText(Control::cmdGrab, LangText(126));
    if (outputDirMissing(engine))
        return {};
    prepareWindow(engine);

    RunCount run;
    run.rows = engine.found.selectedCount();
    SumSelectedSizes(engine);
    engine.view().setText(Control::lblDownloadedPics, downloadedText(run));
    const bool completed = downloadRows(engine, run);
    // One sync for the files of the run, stopped or not, instead of one per file. A scan's direct
    // downloads, a run of one file each, are left to the kernel's own writeback: a sync after each
    // would cost what a sync per file did.
    if (run.loaded > 0 && !engine.scan.IsScanning)
        SyncFileSystem(engine.OutputDir);
    if (!completed)
        return run;
    if (!engine.scan.WizardActive && !engine.scan.IsScanning && endOfRun(engine))
        return run;
    EndDownload(engine);
    return run;
}

void GrabButtonClicked(Engine &engine)
{
    if (!engine.flags.IsDownloading) {
        DownloadSelected(engine);
        return;
    }
    StopAll(engine);
    EndDownload(engine);
    if (Key::Notify.intValue() == 1)
        ShowMessage(LangText(122), MsgIcon::Information);
}

void AttachDownloader(Engine &engine)
{
    engine.downloadSelected = [](Engine &e) {
        DownloadSelected(e);
    };
    // While the scan runs the download directory may not be there yet: its downloads then start
    // in their turn.
    engine.planDownloads = [](Engine &e, const QList<FoundFile> &files) {
        if (DirExists(e.OutputDir))
            planAhead(e, files);
    };
}
