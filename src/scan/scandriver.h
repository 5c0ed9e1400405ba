#pragma once

#include <QList>
#include <QString>

class Engine;
struct Candidate;

// Scans every address of the address box, level by level, down to the chosen link level, then
// shows the end-of-scan notices and gives the window back (StopAll). Runs inside the handler that
// started it and yields while it waits; a stop clears IsScanning and every loop then returns.
void ScanAddresses(Engine &engine);
// The scan button: starts a scan, or stops the running one.
void ScanButtonClicked(Engine &engine);
// The files a browser showed on page (the pictures of the rendered page, with the sizes the
// browser knew; an empty height or width is not known): one run like a scan of page alone, each
// file evaluated as a page pass's candidate, and the same end.
void ScanShownFiles(Engine &engine, const QString &page, const QList<Candidate> &files);
