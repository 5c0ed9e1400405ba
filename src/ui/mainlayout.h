#pragma once

#include "widgets/twips.h"

class QWidget;
class MainWindow;

// The client area's size and every control's place in the designed layout (the advanced
// arrangement with chkClearList hidden), which a Mode other than "Easy" or "Advanced" keeps.
// Placing the controls also puts the Tab key's order along the layout.
int ClientWidthTwips();
int ClientHeightTwips();
void PlaceDesignedControls(QWidget *client);

// Lays the window out for setting Mode: "Easy" or "Advanced" checks its menu entry and moves the
// controls that differ; any other value changes nothing.
void ApplyMode(MainWindow &window);
