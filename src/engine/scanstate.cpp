/*
 * Readies the state for the next start address: counters zeroed, searched-page sets and plans
 * emptied, level table reset to maxLevel levels.
 */
#include "engine/scanstate.h"

void ScanState::resetForAddress(int maxLevel)
{
    FoundBytesTotal = 0;
    FoundFileCount = 0;
    FrameSources = QStringList{QString()};
    PagesSearchedForFiles.reset();
    PagesSearchedForLinkedFiles.reset();
    PagesSearchedForLinks.reset();
    PagesWithRequestsAhead.clear();
    FilesWithRequestsAhead.clear();
    Links.reset(maxLevel);
}
