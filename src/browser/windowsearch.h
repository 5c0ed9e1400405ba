#pragma once

#include <QString>

#include "platform/desktopwindows.h"

// The address field of a Netscape window, found among the desktop's windows.

// Captions are read up to this many characters, class names up to this many.
inline constexpr int CaptionMaxChars = 1024;
inline constexpr int ClassNameMaxChars = 256;

// The text of the address field of the first top-level window whose caption ends in " - Netscape",
// or the empty text. The first such window ends the search, whether or not it has a text.
QString FindNetscapeAddress();
// The first non-empty text of an "Edit" window among the window and its descendants, depth first.
QString FindEditText(DesktopWindows::Handle window);
