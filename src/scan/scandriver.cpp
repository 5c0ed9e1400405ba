#include "scan/scandriver.h"

#include <QFileInfo>

#include "core/constants.h"
#include "core/langtext.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "engine/downloadnotice.h"
#include "engine/engine.h"
#include "engine/stopreset.h"
#include "engine/urlhelpers.h"
#include "scan/addresslist.h"
#include "scan/evaluation.h"
#include "scan/pagefiles.h"
#include "scan/pagelinks.h"
#include "scan/pagetext.h"
#include "scan/scanreport.h"

namespace {
// "N/A": a height or width that is not known.
constexpr int UnknownSizeText = 140;

// The probes keep the files' bodies for a download of this run, which then need not ask again:
// in the window any scan may be followed by one, on the console only a scan given a directory.
void keepProbedFiles(Engine &engine)
{
    const bool keeps = !engine.flags.ScanOnly && QFileInfo(engine.OutputDir).isDir();
    engine.inetHeader.KeepBodies(keeps ? engine.OutputDir : QString(), KeptFileBytes(), KeptTotalBytes());
}

void beginScan(Engine &engine)
{
    if (!engine.scan.WizardActive) {
        ResetRunDisplays(engine);
        engine.view().setText(Control::cmdScan, LangText(118));
    }
    engine.scan.IsScanning = true;
    engine.scan.FailedDownloads = 0;
    HttpTransfer::setConnectionsPerServer(ConnectionsPerServer());
    keepProbedFiles(engine);
    // A new run reads every page afresh.
    engine.pages.clear();
}

void showBusy(Engine &engine)
{
    // cmdScan stays enabled as the stop button.
    ShowBusy(engine, {Control::cmdGrab});
}

// With "Nur auf dieser Ebene scannen" only the deepest level collects files; the wizard ignores it.
bool collectsAt(Engine &engine, int level)
{
    const bool levelOnly = engine.view().isChecked(Control::chkLevelOnly) && !engine.scan.WizardActive;
    return !levelOnly || level == engine.scan.MaxLevel;
}

// How many of a level's next pages are planned at a time: enough to keep every connection busy,
// few enough that a page of a million links plans no million requests.
constexpr qsizetype PagesPlannedAhead = 64;

QStringList cellsOf(const LevelLinks &links, const QVector<int> &rows, int level)
{
    QStringList cells;
    for (int row : rows)
        cells.append(links.cell(row, level));
    return cells;
}

// The files behind the links of every page of a level; false when the scan was stopped.
bool extractLinkedFilesOfLevel(Engine &engine, int level, bool collect)
{
    const LevelLinks &links = engine.scan.Links;
    // Only filled cells: a table may have a row for every link of a page, most of them dropped.
    for (int j : links.filledSince(level, 0)) {
        const QString page = links.cell(j, level);
        if (!engine.scan.IsScanning)
            return false;
        if (collect)
            ExtractLinkedFiles(engine, page, false);
    }
    return true;
}

// Follows the links of the pages of level - 1 to the pages of level and searches them; false when
// the scan was stopped.
bool scanLevel(Engine &engine, int level)
{
    ScanState &scan = engine.scan;
    LevelLinks &links = scan.Links;
    const bool collect = collectsAt(engine, level);
    bool linkedFilesDone = false;
    // The pages of level - 1 in row order; the passes below only add to level.
    for (int i : links.filledSince(level - 1, 0)) {
        const QString page = links.cell(i, level - 1);
        if (!scan.IsScanning)
            return false;
        // The first row searches every page of the previous level; for any later row each of them
        // would already be searched.
        if (!linkedFilesDone && !extractLinkedFilesOfLevel(engine, level - 1, collect))
            return false;
        linkedFilesDone = true;
        const int mark = links.filledCount(level);
        ExtractLinks(engine, page, false);
        // Only the pages this row's links have just added are not yet searched.
        const QVector<int> added = links.filledSince(level, mark);
        for (qsizetype a = 0; a < added.size(); ++a) {
            if (!scan.IsScanning)
                return false;
            if (collect)
                FetchPagesAhead(engine, cellsOf(links, added.mid(a, PagesPlannedAhead), level));
            scan.NextPages = cellsOf(links, added.mid(a + 1, PagesPlannedAhead), level);
            if (collect)
                ExtractPageFiles(engine, links.cell(added[a], level), false);
        }
        scan.NextPages.clear();
        scan.PagesWithRequestsAhead.clear();
        scan.FilesWithRequestsAhead.clear();
    }
    return true;
}

// One start address: its page, then level by level; false when the scan was stopped.
bool scanAddress(Engine &engine, const QString &address)
{
    ScanState &scan = engine.scan;
    scan.StartAddress = address;
    scan.CurrentPage = address;
    showBusy(engine);
    scan.MaxLevel = ChosenMaxLevel(engine);
    scan.resetForAddress(scan.MaxLevel);
    if (collectsAt(engine, 1)) {
        ShowLevelState(engine, 1, address);
        ExtractPageFiles(engine, address, false);
    }
    LogAddressSearch(engine, address);
    scan.Links.setCell(1, 1, ResolveParentDirs(address));
    for (scan.CurrentLevel = 2; scan.CurrentLevel <= scan.MaxLevel; ++scan.CurrentLevel) {
        if (!scan.IsScanning)
            return false;
        if (!scan.WizardActive) {
            ShowLevelState(engine, scan.CurrentLevel, address);
            LogAddressSearch(engine, address);
        }
        if (!scanLevel(engine, scan.CurrentLevel))
            return false;
    }
    return true;
}

void showEndNotices(Engine &engine)
{
    const ScanState &scan = engine.scan;
    if (Key::NotifyAfterScan.intValue() != 1 || !scan.IsScanning || scan.WizardActive)
        return;
    EngineView &view = engine.view();
    if (!view.isChecked(Control::chkDirectDownload)) {
        ShowMessage(LangText(148), MsgIcon::Information, MsgButtons::Ok, 0, true);
        return;
    }
    if (Key::Notify.intValue() == 1)
        AskToOpenDownloadDirectory(engine);
}

// Every address of the address box in turn.
void scanAddressList(Engine &engine)
{
    EngineView &view = engine.view();
    const AddressList list = NormaliseAddressList(view.text(Control::txtURL));
    if (list.invalidEntry) {
        ShowMessage(LangText(128).replace(QLatin1String("VAR"), *list.invalidEntry), MsgIcon::Exclamation);
        StopAll(engine);
        return;
    }
    view.setText(Control::txtURL, list.addresses.join(u';'));
    for (const QString &address : list.addresses) {
        // A stop that came after the last test of the previous address starts no further one.
        if (!engine.scan.IsScanning || !scanAddress(engine, address))
            return;
    }
    showEndNotices(engine);
    StopAll(engine);
}
} // namespace

void ScanAddresses(Engine &engine)
{
    // A view redraws, and a screen reader hears of, a block of new rows at a time instead of each.
    engine.found.setShowInBlocks(true);
    beginScan(engine);
    scanAddressList(engine);
    engine.found.setShowInBlocks(false);
    // The run's pages are of no use after it.
    engine.pages.clear();
}

void ScanButtonClicked(Engine &engine)
{
    if (!engine.scan.IsScanning) {
        ScanAddresses(engine);
        return;
    }
    StopAll(engine);
    if (Key::NotifyAfterScan.intValue() == 1)
        ShowMessage(LangText(123), MsgIcon::Information);
}

void ScanShownFiles(Engine &engine, const QString &page, const QList<Candidate> &files)
{
    if (engine.scan.IsScanning)
        return;
    beginScan(engine);
    ScanState &scan = engine.scan;
    scan.StartAddress = page;
    scan.CurrentPage = page;
    showBusy(engine);
    scan.MaxLevel = 1;
    scan.resetForAddress(scan.MaxLevel);
    ShowLevelState(engine, 1, page);
    QList<Candidate> candidates = files;
    for (Candidate &c : candidates) {
        if (c.height.isEmpty())
            c.height = LangText(UnknownSizeText);
        if (c.width.isEmpty())
            c.width = LangText(UnknownSizeText);
    }
    EvaluateFoundFiles(engine, candidates, page);
    LogAddressSearch(engine, page);
    showEndNotices(engine);
    StopAll(engine);
    engine.pages.clear();
}
