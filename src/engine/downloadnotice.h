#pragma once

class Engine;

// Language text: the end of a download at which files failed. "VAR" = how many failed, "SAVEDIR" =
// the download directory, "NEWLINE" a line break; like text 127 it asks whether to open the directory.
inline constexpr int FailedDownloadsText = 259;

// The system-modal question at the end of a download, or of a scan that downloaded directly,
// whether to open the download directory; Yes opens it. When files of the run failed
// (ScanState::FailedDownloads) it says how many instead of claiming that the download is complete.
void AskToOpenDownloadDirectory(Engine &engine);
