#pragma once

class Engine;

// Downloads every selected row of the found list, in list order, into the download directory.
void DownloadSelected(Engine &engine);
// The download button: starts a download, or stops the running one.
void GrabButtonClicked(Engine &engine);
