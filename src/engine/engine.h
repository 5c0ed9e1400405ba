#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "engine/engineview.h"
#include "engine/foundlistmodel.h"
#include "engine/pagecache.h"
#include "engine/scanstate.h"
#include "platform/httptransfer.h"

// Flags shared by the subsystems; all false at start.
struct ProgramFlags {
    // The normal start is still in progress.
    bool IsStarting = false;
    // A download, a preview transfer or the update download runs.
    bool IsDownloading = false;
    // A transfer on inetDL awaits its completion.
    bool TransferPending = false;
    // The running transfer is a preview.
    bool PreviewLoading = false;
    // A download list is being loaded.
    bool ListLoading = false;
    // The site exchange window is open.
    bool ExchangeOpen = false;
    // The scan's found files are all downloaded once it ends (vantrel-grab --download).
    bool DownloadAfterScan = false;
    // Nothing the scan finds is downloaded in this run (vantrel-grab without --download).
    bool ScanOnly = false;
};

// The program's shared state: the found list, the scan state, the run flags, the transfer
// instances and the front end that shows them. One per program (and one per test).
class Engine : public QObject
{
    Q_OBJECT
public:
    explicit Engine(EngineView *view = nullptr, QObject *parent = nullptr);
    ~Engine() override;

    EngineView &view() const { return *m_view; }
    void setView(EngineView *view);

    FoundListModel found;
    ScanState scan;
    ProgramFlags flags;
    HttpTransfer inetDL;
    HttpTransfer inetHeader;
    PageCache pages;
    // The download directory.
    QString OutputDir;
    // The whole command line after the program's name.
    QString commandLine;
    // Downloads the selected rows; the front end sets it, so that a scan can download each file as
    // it is found without depending on the downloader.
    std::function<void(Engine &)> downloadSelected;
    // Starts the downloads of found files ahead of their turn, in the given order; set with
    // downloadSelected.
    std::function<void(Engine &, const QList<FoundFile> &)> planDownloads;

    // A scan, a download, a preview or the loading of a list runs; the file information then stays
    // as it is.
    bool runs() const { return scan.IsScanning || flags.IsDownloading || flags.ListLoading; }

private:
    EngineView *m_view;
};

// Why the last request of a transfer failed, for the user: "HTTP 404 Not Found", or the network's
// own words ("Connection refused"), or "network error" when there are none.
QString FailureText(const HttpTransfer &transfer);
