#pragma once

#include <QList>
#include <QString>

// The windows of the user's desktop as the X display shows them: the top-level windows in
// stacking order, their captions, style, rectangles and children, and a close request posted to a
// window. Without an X display (none set, or the program runs on Wayland alone) there are no
// windows and every request does nothing.
namespace DesktopWindows {
using Handle = unsigned long;

// The style bits the pop-up test asks for: shown on the screen, and with a frame from the window
// manager (not override-redirect, decorations not switched off).
inline constexpr quint32 VisibleStyle = 0x10000000;
inline constexpr quint32 BorderStyle = 0x00800000;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The top-level windows, the topmost first.
QList<Handle> topLevelWindows();
// The window's caption (its text), at most maxChars characters.
QString text(Handle window, int maxChars);
quint32 style(Handle window);
// The window's rectangle in screen coordinates.
Rect rectangle(Handle window);
// The window's children, the topmost first.
QList<Handle> children(Handle window);
// The class part of the window's class hint, at most maxChars characters.
QString className(Handle window, int maxChars);
// Asks the window to close and returns without waiting for it.
void postClose(Handle window);
} // namespace DesktopWindows
