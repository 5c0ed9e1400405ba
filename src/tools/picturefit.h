#pragma once

#include <QRect>
#include <QSize>
#include <optional>

// Where the picture viewer shows a picture: the preview's scroll range and the full-screen place.

// One scroll bar of the preview, in twips: its maximum while the picture is larger than the area
// less 100 twips, so that the scroll bar lying over the edge never hides part of it; nothing
// (the bar disabled) while the picture fits.
std::optional<int> PreviewScrollMaximum(int pictureTwips, int areaTwips);

// The full-screen place of a picture of its natural size in a window: a picture taller than the
// window is scaled to the window's height (and not tested against the width again), else one
// wider than the window to its width; it is centred, but never starts left of or above the
// window's corner, so a picture still wider than the screen shows from its left edge.
QRect FullScreenPlace(QSize natural, QSize window);
