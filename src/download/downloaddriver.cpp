#include "download/downloaddriver.h"

#include "core/engine.h"

// Placeholder until the download driver lands.
void DownloadSelected(Engine &) {}
void GrabButtonClicked(Engine &) {}
