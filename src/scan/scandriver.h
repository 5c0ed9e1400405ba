#pragma once

class Engine;

// Scans every address of the address box, level by level, down to the chosen link level.
void ScanAddresses(Engine &engine);
// The scan button: starts a scan, or stops the running one.
void ScanButtonClicked(Engine &engine);
