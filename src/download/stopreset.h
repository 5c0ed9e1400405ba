#pragma once

class Engine;

// Stops whatever runs (scan, download, preview) and gives the user the window back.
void StopAll(Engine &engine);
// Ends a download run: re-enables the window and resets the download displays (setting ResetBar).
void EndDownload(Engine &engine);

// The found-files label at rest: "0" + text 9 + " (0 MB)".
void ResetFoundPicsLabel(Engine &engine);
// The loaded-files label at rest: text 134 with both counts "0".
void ResetDownloadedPicsLabel(Engine &engine);
