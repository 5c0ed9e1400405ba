#pragma once

class QWidget;
class MainWindow;

// The main window's geometry, designed in twips as the window always was: 15 twips to a pixel.
constexpr int TwipsPerPixel = 15;
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);

// The client area's size and every control's place in the designed layout (the advanced
// arrangement with chkClearList hidden), which a Mode other than "Easy" or "Advanced" keeps.
// Placing the controls also puts the Tab key's order along the layout.
int ClientWidthTwips();
int ClientHeightTwips();
void PlaceDesignedControls(QWidget *client);

// Lays the window out for setting Mode: "Easy" or "Advanced" checks its menu entry and moves the
// controls that differ; any other value changes nothing.
void ApplyMode(MainWindow &window);
