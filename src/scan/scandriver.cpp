#include "scan/scandriver.h"

#include "core/engine.h"

// Placeholder until the scan driver lands.
void ScanAddresses(Engine &) {}
void ScanButtonClicked(Engine &) {}
