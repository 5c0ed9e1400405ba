#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "engine/levellinks.h"
#include "engine/searchedpages.h"

// The scan engine's bookkeeping: the run flags, the per-address state of the level walk and the
// counters the window shows. Owned by the Engine; per address means reset when the driver starts
// on the next start address.
struct ScanState {
    bool IsScanning = false;
    // The download wizard drives the scan.
    bool WizardActive = false;

    QString StartAddress;
    QString CurrentPage;
    int CurrentLevel = 0;
    int MaxLevel = 0;

    // Cell (row, level) holds the address of a page at that internal level.
    LevelLinks Links;
    QStringList FrameSources;
    int FrameDepth = 0;
    SearchedPages PagesSearchedForFiles;
    // The pages the file search of a level takes after the current one, in order, as far as they are
    // known; empty when none is.
    QStringList NextPages;
    // Of NextPages, those whose files' requests are planned; and the files planned ahead so far for
    // the pages of the current row, so that a file on two of them is planned for the first only.
    QSet<QString> PagesWithRequestsAhead;
    QSet<QString> FilesWithRequestsAhead;
    SearchedPages PagesSearchedForLinkedFiles;
    SearchedPages PagesSearchedForLinks;

    int FoundFileCount = 0;
    qint64 FoundBytesTotal = 0;
    qint64 SelectedBytesTotal = 0;
    qint64 ReceivedBytes = 0;
    // Files whose download failed in the current download run, or in the direct downloads of the
    // current scan.
    int FailedDownloads = 0;

    bool HeaderPending = false;
    QString HeaderText;
    qint64 StartTick = 0;
    qint64 NowTick = 0;

    // The per-address reset of the driver.
    void resetForAddress(int maxLevel);
};
