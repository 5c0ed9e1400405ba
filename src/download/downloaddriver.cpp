#include "download/downloaddriver.h"

#include <QFile>
#include <optional>

#include "core/constants.h"
#include "core/eventwait.h"
#include "core/langtext.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "download/filesystem.h"
#include "download/savenames.h"
#include "download/transferfile.h"
#include "engine/engine.h"
#include "engine/foundsizes.h"
#include "engine/stopreset.h"
#include "lists/foundlistops.h"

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

// Finds the first numbered name that is free in dir; the first collision moves the existing file
// to number 1, so that the numbers follow the order of the downloads.
QString freeNumberedName(const QString &dir, const QString &saveName)
{
    const QString prefix = dir + u'/';
    if (!FileExists(prefix + NumberedName(saveName, 1)))
        QFile::rename(prefix + saveName, prefix + NumberedName(saveName, 1));
    int n = 1;
    while (FileExists(prefix + NumberedName(saveName, n))) {
        YieldEventsThrottled();
        ++n;
    }
    return NumberedName(saveName, n);
}

// The name under which the row's file is saved in dir (setting SameName), none when it is skipped.
std::optional<QString> targetName(const Engine &engine, const QString &dir, const QString &saveName)
{
    if (!FileExists(dir + u'/' + saveName))
        return saveName;
    const int sameName = Key::SameName.intValue();
    const bool wizard = engine.scan.WizardActive;
    if (sameName == 2 && !wizard)
        return std::nullopt;
    if (sameName != 1 && !wizard)
        return saveName;
    // A name without "." has no place for a number.
    if (!saveName.contains(u'.'))
        return std::nullopt;
    return freeNumberedName(dir, saveName);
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
    if (const std::optional<QString> name = targetName(engine, dir, SaveName(file.Address))) {
        if (!engine.flags.IsDownloading)
            return false;
        const bool sizeUnknown = file.Size.contains(QLatin1String(" 200 "), Qt::CaseInsensitive);
        failed = !TransferFile(engine, file.Address, file.PageAddress, *name, QString(), sizeUnknown);
        run.loaded += failed ? 0 : 1;
    }
    if (!engine.flags.IsDownloading)
        return false;
    run.failed += failed ? 1 : 0;
    engine.view().setText(Control::lblDownloadedPics, downloadedText(run));
    // A row whose file failed stays, so the user sees it and can try again.
    if (!failed && removesDownloadedRows(engine)) {
        RemoveListRows(engine, i);
        --i;
    }
    return true;
}

// Walks the list in order. False when the run was stopped.
bool downloadRows(Engine &engine, RunCount &run)
{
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
    if (Key::Notify.intValue() == 1) {
        const QString text = WithNewlines(LangText(127)).replace(QLatin1String("SAVEDIR"), engine.OutputDir);
        if (ShowMessage(text, MsgIcon::Question, MsgButtons::YesNoCancel, 0, true) == MsgAnswer::Yes)
            engine.view().openDirectory(engine.OutputDir);
    }
    if (Key::Quit0.intValue() == 1 && (Key::Quit1.intValue() == 0 || engine.commandLine == QLatin1String("-iestart"))) {
        engine.view().quit();
        return true;
    }
    return false;
}
} // namespace

DownloadSummary DownloadSelected(Engine &engine)
{
    engine.flags.IsDownloading = true;
    if (!engine.scan.WizardActive)
        engine.view().setText(Control::cmdGrab, LangText(126));
    if (outputDirMissing(engine))
        return {};
    prepareWindow(engine);

    RunCount run;
    run.rows = engine.found.selectedCount();
    SumSelectedSizes(engine);
    engine.view().setText(Control::lblDownloadedPics, downloadedText(run));
    if (!downloadRows(engine, run))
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
}
