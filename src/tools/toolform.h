#pragma once

#include <cstddef>

class QWidget;

// What the tool windows share: their controls placed in pixels by window name, one text size
// whatever the desktop's font, and the first showing in the middle of the screen.

// A control's rectangle in pixels inside its parent.
struct FormPlace {
    const char *name;
    int left, top, width, height;
};

// Places every named child of form.
void PlaceControls(QWidget *form, const FormPlace *places, std::size_t count);
template <std::size_t N> void PlaceControls(QWidget *form, const FormPlace (&places)[N])
{
    PlaceControls(form, places, N);
}

// A fixed-size window of width × height pixels with the program's text size.
void SetUpToolWindow(QWidget *form, int width, int height);
// Moves the window to the middle of the screen.
void CentreOnScreen(QWidget *form);
