#include "scan/evaluation.h"

#include "core/eventwait.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "core/textrules.h"
#include "engine/engine.h"
#include "engine/foundsizes.h"
#include "engine/urlhelpers.h"
#include "scan/filters.h"
#include "scan/headerprobe.h"
#include "scan/profiles.h"

namespace {
using L = QLatin1String;

bool passesServerRule(Engine &engine, const QString &address, const QString &page)
{
    if (!engine.view().isChecked(Control::chkServerOnly) && !engine.scan.WizardActive)
        return true;
    const std::optional<QString> host = GetServerName(page, true);
    return host && address.contains(*host, Qt::CaseInsensitive);
}

// While true sizes are read, the height and width filters wait for the size the probe reads.
bool passesTagFilters(const Engine &engine, const FoundFile &file)
{
    if (!FiltersActive(engine.scan.WizardActive))
        return true;
    return ReadsTrueSize(engine) ? PassesKeywordFilter(file.Address)
                                 : PassesTagFilters(file.Address, file.Height, file.Width);
}

bool accepted(Engine &engine, const FoundFile &file, bool typeKnown)
{
    const bool wizard = engine.scan.WizardActive;
    return !engine.found.containsAddress(file.Address) && passesServerRule(engine, file.Address, file.PageAddress) &&
           passesTagFilters(engine, file) && (typeKnown || IsSupportedFile(file.Address, wizard));
}

// The run downloads every file it keeps: directly as each is found, or all once the scan ends.
bool downloadsFoundFiles(Engine &engine)
{
    const bool direct = engine.view().isChecked(Control::chkDirectDownload) && !engine.scan.WizardActive;
    return (direct || engine.flags.DownloadAfterScan) && engine.planDownloads;
}

// A probe that keeps its file's body is that file's download, unless the file is too large.
bool probesKeepFiles(const Engine &engine)
{
    return ProbesSizes(engine) && engine.inetHeader.KeepsBodies() && !ReadsTrueSize(engine);
}

// Downloads start ahead as files are found only where no probe fetches them already.
bool plansDownloads(Engine &engine)
{
    return downloadsFoundFiles(engine) && !probesKeepFiles(engine);
}

void appendFoundRow(Engine &engine, const FoundFile &file)
{
    engine.found.appendRow(file, FoundRowText(file, engine.view().value(Control::optListDisplay)), true);
    ++engine.scan.FoundFileCount;
}

// Size filters (with true sizes, the height and width filters too) and the response status; a row
// they reject is removed again.
bool keepsRow(Engine &engine, const FoundFile &record)
{
    const QString &size = record.Size;
    const bool holdsStatus = size.contains(L("HTTP"), Qt::CaseInsensitive);
    const bool filters = FiltersActive(engine.scan.WizardActive);
    if (filters && ReadsTrueSize(engine) && !PassesDimensionFilters(record.Height, record.Width))
        return false;
    if (filters && !holdsStatus && !PassesSizeFilters(size))
        return false;
    return !holdsStatus || size.contains(L(" 200 "), Qt::CaseInsensitive);
}

// The row's height and width become the picture's true size, where the probe read one.
void takeTrueSize(FoundFile &record, const std::optional<PictureSize> &size)
{
    if (!size)
        return;
    record.Height = QString::number(size->height);
    record.Width = QString::number(size->width);
}

void addToTotal(Engine &engine, const QString &size)
{
    engine.scan.FoundBytesTotal = AddSaturated(engine.scan.FoundBytesTotal, CountedBytes(size));
}

void showTotals(Engine &engine)
{
    SumSelectedSizes(engine);
    const ScanState &scan = engine.scan;
    EngineView &view = engine.view();
    if (!view.showsScanTexts())
        return;
    view.setText(Control::lblFileInfo0, LangText(137) + RoundedNumberText(double(scan.SelectedBytesTotal) / 1024));
    view.setText(Control::lblFoundPics, QString::number(scan.FoundFileCount) + LangText(9) + L(" (") +
                                            RoundedNumberText(double(scan.FoundBytesTotal) / 1024 / 1024) + L(" MB)"));
}

void downloadDirectly(Engine &engine)
{
    EngineView &view = engine.view();
    view.setEnabled(Control::cmdGrab, true);
    if (engine.downloadSelected)
        engine.downloadSelected(engine);
    view.setEnabled(Control::cmdGrab, false);
    engine.found.setSelected(engine.found.count() - 1, false);
}

void afterAddition(Engine &engine)
{
    EngineView &view = engine.view();
    const bool wizard = engine.scan.WizardActive;
    showTotals(engine);
    if (view.isChecked(Control::chkDirectDownload) && !wizard)
        downloadDirectly(engine);
    const int rows = engine.found.count();
    if (wizard)
        view.setText(Control::wizardSearchingCount, LangText(197).replace(L("VAR"), QString::number(rows)));
    view.setEnabled(Control::cmdGrab, rows >= 1);
    view.setEnabled(Control::cmdClearList, rows >= 1);
}

void evaluate(Engine &engine, const QString &candidate, const QString &page, const QString &height,
              const QString &width, bool typeKnown)
{
    if (candidate.contains(L("ftp://"), Qt::CaseInsensitive))
        return;
    const QString address = ResolveParentDirs(candidate);
    FoundFile file{address, page, QString(), height, width};
    if (!accepted(engine, file, typeKnown))
        return;
    // The row keeps the address as long as the list lives: without the room it was built with.
    file.Address.squeeze();
    ScanState &scan = engine.scan;
    appendFoundRow(engine, file);
    scan.HeaderText = QStringLiteral("1");
    std::optional<PictureSize> trueSize;
    if (ProbesSizes(engine))
        trueSize = RequestHeader(engine, address, page);

    const int last = engine.found.count() - 1;
    if (last < 0)
        return;
    FoundFile record = engine.found.record(last);
    record.Size = scan.HeaderText;
    takeTrueSize(record, trueSize);
    engine.found.setRecord(last, record);
    if (!keepsRow(engine, record)) {
        // FoundFileCount keeps counting the removed row.
        engine.found.removeRowAt(last);
        engine.inetHeader.DropKeptBody(address);
        return;
    }
    // Only a file whose body its probe did not keep is asked for again.
    if (probesKeepFiles(engine) && downloadsFoundFiles(engine))
        engine.planDownloads(engine, {record});
    addToTotal(engine, record.Size);
    afterAddition(engine);
}
} // namespace

void EvaluateFoundFile(Engine &engine, const QString &candidate, const QString &page, const QString &height,
                       const QString &width, bool typeKnown)
{
    evaluate(engine, candidate, page, height, width, typeKnown);
    // However quickly the files come (their probes answered ahead, or none asked), the window gets
    // its events every few milliseconds, not after every file nor only after a whole page.
    YieldEventsThrottled();
}

bool ProbesSizes(const Engine &engine)
{
    return Key::DontFingerFiles.intValue() == 0 || engine.scan.WizardActive;
}

bool PlansRequestsAhead(Engine &engine)
{
    return ProbesSizes(engine) || plansDownloads(engine);
}

void ProbeAhead(Engine &engine, const QList<Candidate> &candidates, const QString &page)
{
    if (!PlansRequestsAhead(engine))
        return;
    const bool probe = ProbesSizes(engine);
    const bool download = plansDownloads(engine);
    QList<FoundFile> files;
    QSet<QString> &planned = engine.scan.FilesWithRequestsAhead;
    for (const Candidate &c : candidates) {
        if (c.address.contains(L("ftp://"), Qt::CaseInsensitive))
            continue;
        const FoundFile file{ResolveParentDirs(c.address), page, QString(), c.height, c.width};
        if (!planned.contains(file.Address) && accepted(engine, file, false)) {
            planned.insert(file.Address);
            files.append(file);
        }
    }
    if (probe) {
        QList<HttpTransfer::Planned> requests;
        for (const FoundFile &file : std::as_const(files))
            requests.append(ProbeRequest(engine, file.Address, page));
        engine.inetHeader.PlanAhead(requests);
    }
    // A file its probe turns away has its download passed over and dropped.
    if (download)
        engine.planDownloads(engine, files);
}

void EvaluateFoundFiles(Engine &engine, const QList<Candidate> &candidates, const QString &page)
{
    ProbeAhead(engine, candidates, page);
    for (const Candidate &c : candidates) {
        if (!engine.scan.IsScanning)
            return;
        EvaluateFoundFile(engine, c.address, page, c.height, c.width);
    }
}
