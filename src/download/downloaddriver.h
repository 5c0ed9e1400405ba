#pragma once

class Engine;

// What a download run did: rows selected at its start, files saved, files whose transfer failed.
struct DownloadSummary {
    int rows = 0;
    int loaded = 0;
    int failed = 0;
};

// Downloads every selected row of the found list, in list order, into the download directory.
DownloadSummary DownloadSelected(Engine &engine);
// The download button: starts a download, or stops the running one.
void GrabButtonClicked(Engine &engine);
// Lets the scan's direct download reach DownloadSelected through the engine.
void AttachDownloader(Engine &engine);
