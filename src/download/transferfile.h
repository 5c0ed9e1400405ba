#pragma once

#include <QString>

class Engine;

// The name under which a preview is fetched into the program's directory.
inline constexpr char PreviewTargetName[] = "tempfile";

// The program's own file that holds a preview while it is shown.
QString PreviewTempFilePath();

// Fetches one found file on inetDL, with pageAddress as the referring page, and saves it as
// targetName in the row's directory, or as the preview file when targetName is PreviewTargetName.
// Drives the progress displays and logs the saved file. expectedSize is what a preview measures its
// progress against; the bytes of a file whose size is unknown are not counted.
// True when the file was received whole and saved. A failed or stopped transfer leaves no new or
// changed file; only a preview ended early on purpose keeps the part it read.
bool TransferFile(Engine &engine, const QString &address, const QString &pageAddress, const QString &targetName,
                  const QString &expectedSize, bool sizeUnknown);
