#pragma once

class Engine;

// Scans every address of the address box, level by level, down to the chosen link level, then
// shows the end-of-scan notices and gives the window back (StopAll). Runs inside the handler that
// started it and yields while it waits; a stop clears IsScanning and every loop then returns.
void ScanAddresses(Engine &engine);
// The scan button: starts a scan, or stops the running one.
void ScanButtonClicked(Engine &engine);
