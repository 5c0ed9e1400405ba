#pragma once

#include <QString>

class Engine;

// What a scan tells the user as it goes: the status line lblScanState and the log lines. A page
// whose host cannot be taken from its address shows and logs nothing.

// Status numbers of the status texts (language texts).
namespace ScanText {
inline constexpr int SearchingFiles = 150;
inline constexpr int ExtractingFile = 151;
inline constexpr int ExtractingLink = 152;
inline constexpr int LinkLevel = 153;
inline constexpr int SearchingLinkedFiles = 154;
inline constexpr int SearchingLinks = 155;
} // namespace ScanText

// Level "VAR1" on server "VAR2" in the status line.
void ShowLevelState(Engine &engine, int level, const QString &address);
// The log line " - Searching " + host.
void LogAddressSearch(Engine &engine, const QString &address);
// A page searched by a pass: the status text with "VAR1" = the page's place, and the log line
// logPrefix + place. The place is the host, followed by "/.../" and the file name when there is one.
void ReportPageSearch(Engine &engine, int textNo, const QString &logPrefix, const QString &page);
// One tag of a page: the status text with k, n and the host, and the log line
// " - Extracting " + what + " k of n on " + host.
void ReportTagExtraction(Engine &engine, int textNo, const QString &what, int k, int n, const QString &page);
