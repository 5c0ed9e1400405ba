// The window layer over Xlib, on a connection of its own to the display named by DISPLAY.
#include "platform/desktopwindows.h"

#include <QByteArray>
#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
Display *g_display = nullptr;
XErrorHandler g_previousHandler = nullptr;

// Windows may vanish between two requests: errors on this connection are expected and ignored.
// Errors of any other Xlib connection in the process go to the handler that was there before.
int ignoreOwnErrors(Display *display, XErrorEvent *event)
{
    if (display == g_display || !g_previousHandler)
        return 0;
    return g_previousHandler(display, event);
}

Display *display()
{
    static const bool opened = [] {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;
        g_display = XOpenDisplay(nullptr);
        if (g_display)
            g_previousHandler = XSetErrorHandler(ignoreOwnErrors);
        return g_display != nullptr;
    }();
    return opened ? g_display : nullptr;
}

Atom atom(const char *name)
{
    return XInternAtom(display(), name, False);
}

// A property of at most maxBytes bytes; the type is None when the window has no such property.
struct Property {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    QByteArray bytes;
};

Property readProperty(Window window, Atom name, Atom type, long maxBytes)
{
    Property p;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display(), window, name, 0, (maxBytes + 3) / 4, False, type, &p.type, &p.format, &p.items,
                           &after, &data) != Success)
        return {};
    if (data) {
        // Items of format 32 arrive as longs, whatever their size on the wire.
        const size_t itemSize = p.format == 32 ? sizeof(long) : size_t(p.format / 8);
        p.bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(p.items * itemSize));
        XFree(data);
    }
    return p;
}

QList<DesktopWindows::Handle> windowList(const Property &p)
{
    if (p.format != 32)
        return {};
    const auto *ids = reinterpret_cast<const unsigned long *>(p.bytes.constData());
    return QList<DesktopWindows::Handle>(ids, ids + p.items);
}

// The children of a window from the server, the topmost first.
QList<DesktopWindows::Handle> queryChildren(Window window)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    QList<DesktopWindows::Handle> windows;
    if (!XQueryTree(display(), window, &root, &parent, &children, &count))
        return windows;
    for (unsigned int i = count; i > 0; --i)
        windows.append(children[i - 1]);
    if (children)
        XFree(children);
    return windows;
}

bool decorated(Window window)
{
    // Motif hints: flags, functions, decorations, ...; flag 2 says the decorations field counts.
    const Property hints = readProperty(window, atom("_MOTIF_WM_HINTS"), atom("_MOTIF_WM_HINTS"), 5 * 4);
    if (hints.format != 32 || hints.items < 3)
        return true;
    const auto *fields = reinterpret_cast<const unsigned long *>(hints.bytes.constData());
    return !(fields[0] & 2) || fields[2] != 0;
}

QString decodedText(const Property &p, int maxChars)
{
    const QString text = p.type == atom("UTF8_STRING") ? QString::fromUtf8(p.bytes) : QString::fromLatin1(p.bytes);
    return text.left(maxChars);
}
} // namespace

namespace DesktopWindows {
QList<Handle> topLevelWindows()
{
    if (!display())
        return {};
    const Window root = DefaultRootWindow(display());
    // The window manager's list, bottom first, is the stacking order of the windows the user sees;
    // without a window manager the root's children are the top-level windows.
    const Property stacking = readProperty(root, atom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW, 1 << 20);
    if (stacking.type == None)
        return queryChildren(root);
    QList<Handle> windows = windowList(stacking);
    std::reverse(windows.begin(), windows.end());
    return windows;
}

QString text(Handle window, int maxChars)
{
    if (!display() || maxChars <= 0)
        return {};
    // A character of UTF-8 takes at most four bytes.
    const Property name = readProperty(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 4L * maxChars);
    if (name.type != None)
        return decodedText(name, maxChars);
    return decodedText(readProperty(window, XA_WM_NAME, AnyPropertyType, 4L * maxChars), maxChars);
}

quint32 style(Handle window)
{
    XWindowAttributes attributes{};
    if (!display() || !XGetWindowAttributes(display(), window, &attributes))
        return 0;
    quint32 bits = attributes.map_state == IsViewable ? VisibleStyle : 0;
    if (!attributes.override_redirect && decorated(window))
        bits |= BorderStyle;
    return bits;
}

Rect rectangle(Handle window)
{
    XWindowAttributes attributes{};
    if (!display() || !XGetWindowAttributes(display(), window, &attributes))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display(), window, attributes.root, 0, 0, &x, &y, &child);
    return {x, y, x + attributes.width, y + attributes.height};
}

QList<Handle> children(Handle window)
{
    return display() ? queryChildren(window) : QList<Handle>{};
}

QString className(Handle window, int maxChars)
{
    if (!display() || maxChars <= 0)
        return {};
    // WM_CLASS holds the instance name and the class name, each ended by a NUL.
    const Property hint = readProperty(window, XA_WM_CLASS, XA_STRING, 4L * maxChars + 8);
    const QList<QByteArray> parts = hint.bytes.split('\0');
    return parts.size() >= 2 ? QString::fromLatin1(parts.at(1)).left(maxChars) : QString();
}

void postClose(Handle window)
{
    if (!display())
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display(), window, False, NoEventMask, &event);
    XFlush(display());
}
} // namespace DesktopWindows
