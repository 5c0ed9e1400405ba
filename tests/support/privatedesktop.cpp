/*
 * Starts one Xvfb per test process through a googletest global environment, gives the process a
 * temporary HOME, and exports the display number Xvfb reports as DISPLAY; HasTestDisplay tells
 * whether that worked. TestWindows opens its own connection to that display only when it exists.
 * It creates windows whose captions, class and hints are set as properties, keeps them in creation
 * order so it can destroy them in reverse, and collects WM_DELETE_WINDOW client messages arriving
 * on that connection. Without a display each TestWindows method either does nothing or returns 0
 * or the recorded list.
 */
#include "support/privatedesktop.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
// Set only once Xvfb has reported a display number; TestWindows reads it when constructed, after
// googletest has run SetUp.
bool g_hasDisplay = false;

class PrivateDesktop : public ::testing::Environment
{
public:
    void SetUp() override
    {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // The runtime directory must be the user's alone, as the session's is.
        QFile::setPermissions(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Cleared first so that a failed Xvfb leaves no DISPLAY at all, and no test can reach the
        // user's display.
        qunsetenv("DISPLAY");
        m_server.setProgram(QStringLiteral("Xvfb"));
        // With -displayfd 1, Xvfb chooses a free display and writes its number and a newline to
        // standard output.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1280x1024x24")});
        m_server.start();
        QByteArray number;
        // Stops at the newline, or after 10 seconds without output; for example, "99\n" becomes
        // DISPLAY ":99".
        while (!number.endsWith('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        // When Xvfb is missing or failed, nothing was read, so DISPLAY stays unset and
        // g_hasDisplay stays false.
        if (number.trimmed().isEmpty())
            return;
        qputenv("DISPLAY", ':' + number.trimmed());
        g_hasDisplay = true;
    }

    void TearDown() override
    {
        m_server.kill();
        m_server.waitForFinished();
    }

private:
    QTemporaryDir m_home;
    QProcess m_server;
};

// Registered during static initialisation; googletest owns the object and runs SetUp once, before
// the first test.
[[maybe_unused]] const auto *const g_environment = ::testing::AddGlobalTestEnvironment(new PrivateDesktop);

// Replaces the property with value as 8-bit data; with False, the atoms are created if they do not
// exist yet.
void setText(Display *d, Window w, const char *property, const char *type, const QByteArray &value)
{
    XChangeProperty(d, w, XInternAtom(d, property, False), XInternAtom(d, type, False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(value.constData()), int(value.size()));
}
} // namespace

bool HasTestDisplay()
{
    return g_hasDisplay;
}

// Keeps the Xlib types out of the header; windows holds every window made, in creation order.
struct TestWindows::Connection {
    Display *display = nullptr;
    QList<Window> windows;
};

TestWindows::TestWindows() : m_x(new Connection)
{
    // With a null name, XOpenDisplay uses DISPLAY, which SetUp pointed at Xvfb.
    m_x->display = g_hasDisplay ? XOpenDisplay(nullptr) : nullptr;
}

TestWindows::~TestWindows()
{
    if (m_x->display) {
        // Children before their parents, which take them along.
        for (auto w = m_x->windows.crbegin(); w != m_x->windows.crend(); ++w)
            XDestroyWindow(m_x->display, *w);
        XSync(m_x->display, False);
        XCloseDisplay(m_x->display);
    }
    delete m_x;
}

unsigned long TestWindows::create(const QString &caption, const Options &o)
{
    Display *d = m_x->display;
    if (!d)
        return 0;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = o.overrideRedirect;
    // A parent of 0 makes a top-level window under the root.
    const Window parent = o.parent ? Window(o.parent) : DefaultRootWindow(d);
    // Only CWOverrideRedirect is taken from attributes; depth and visual come from the parent.
    const Window w = XCreateWindow(d, parent, o.x, o.y, unsigned(o.width), unsigned(o.height), 0, CopyFromParent,
                                   InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    setText(d, w, "WM_NAME", "STRING", caption.toLatin1());
    if (!o.legacyName)
        setText(d, w, "_NET_WM_NAME", "UTF8_STRING", caption.toUtf8());
    if (!o.className.isEmpty())
        setText(d, w, "WM_CLASS", "STRING", "instance" + QByteArray(1, '\0') + o.className + QByteArray(1, '\0'));
    if (o.undecorated) {
        const long hints[5] = {2, 0, 0, 0, 0};
        const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
        XChangeProperty(d, w, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(hints), 5);
    }
    // Listing WM_DELETE_WINDOW means a close arrives as a client message on this connection, which
    // closeRequests then collects.
    Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, w, &deleteWindow, 1);
    if (o.mapped)
        XMapWindow(d, w);
    // Flushes the requests, so the window exists on the server before another client looks for it.
    XSync(d, False);
    m_x->windows.append(w);
    return w;
}

void TestWindows::raise(unsigned long window)
{
    if (m_x->display) {
        XRaiseWindow(m_x->display, window);
        XSync(m_x->display, False);
    }
}

QList<unsigned long> TestWindows::closeRequests()
{
    Display *d = m_x->display;
    if (!d)
        return m_closeRequests;
    // The round trip brings every event the server has already sent into the queue before it is
    // drained.
    XSync(d, False);
    const Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        // Other events are dropped; m_closeRequests keeps growing across calls, and its window ids
        // repeat when a window is asked to close more than once.
        if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == deleteWindow)
            m_closeRequests.append(event.xclient.window);
    }
    return m_closeRequests;
}
