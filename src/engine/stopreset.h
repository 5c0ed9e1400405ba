#pragma once

#include <initializer_list>

#include "engine/engineview.h"

class Engine;

// Stops whatever runs (scan, download, preview) and gives the user the window back.
void StopAll(Engine &engine);
// Stops whatever runs without touching the windows: the run flags are cleared and both transfers
// abandoned, so every loop returns at its next test and a file in transfer is discarded.
void AbandonRuns(Engine &engine);
// Ends a download run: re-enables the window and resets the download displays (setting ResetBar).
void EndDownload(Engine &engine);

// At the start of a scan or download run: the pointer shows work, and every control that could
// start another scan, download or transfer is disabled, with the run's own extra ones.
void ShowBusy(Engine &engine, std::initializer_list<Control> extra);
// Counter, caption, bar and loaded-files label as a new run starts them.
void ResetRunDisplays(Engine &engine);

// The found-files label at rest: "0" + text 9 + " (0 MB)".
void ResetFoundPicsLabel(Engine &engine);
// The loaded-files label at rest: text 134 with both counts "0".
void ResetDownloadedPicsLabel(Engine &engine);
