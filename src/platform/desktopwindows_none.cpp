// Built without Xlib: the desktop has no windows this program can see.
#include "platform/desktopwindows.h"

namespace DesktopWindows {
QList<Handle> topLevelWindows()
{
    return {};
}

QString text(Handle, int)
{
    return {};
}

quint32 style(Handle)
{
    return 0;
}

Rect rectangle(Handle)
{
    return {};
}

QList<Handle> children(Handle)
{
    return {};
}

QString className(Handle, int)
{
    return {};
}

void postClose(Handle)
{}
} // namespace DesktopWindows
