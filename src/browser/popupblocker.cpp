/*
 * Closes small browser pop-ups in one pass over the top-level windows. Each window is filtered
 * first by its style bits, then by its caption. The size test and the close request go to the
 * first window with the same caption, which can be an earlier window than the one that matched.
 */
#include "browser/popupblocker.h"

#include <QList>
#include <cstdlib>

#include "browser/windowsearch.h"
#include "platform/desktopwindows.h"

namespace {
using DesktopWindows::Handle;

// Both bits must be set, because the masked style is compared with the whole mask.
constexpr quint32 PopUpStyle = DesktopWindows::VisibleStyle | DesktopWindows::BorderStyle;
constexpr int MaxWidth = 500;
constexpr int MaxHeight = 200;

bool namesABrowser(const QString &caption)
{
    for (const char *name : {"Internet Explorer", "Netscape", "Opera"})
        if (caption.contains(QLatin1String(name)))
            return true;
    return false;
}

// The first top-level window with exactly this caption, as a search by caption finds it.
const Handle *windowWithCaption(const QList<Handle> &windows, const QString &caption)
{
    for (const Handle &window : windows)
        if (DesktopWindows::text(window, CaptionMaxChars) == caption)
            return &window;
    return nullptr;
}

bool isSmall(Handle window)
{
    const DesktopWindows::Rect r = DesktopWindows::rectangle(window);
    // Subtracting the absolute value sends off-screen windows negative: left -1000 and right 300
    // give a width of 300 - 1000 = -700, which fails the non-negative test.
    const int width = r.right - std::abs(r.left);
    const int height = r.bottom - std::abs(r.top);
    return height >= 0 && height <= MaxHeight && width >= 0 && width <= MaxWidth;
}
} // namespace

void KillPopUps()
{
    const QList<Handle> windows = DesktopWindows::topLevelWindows();
    for (const Handle window : windows) {
        if ((DesktopWindows::style(window) & PopUpStyle) != PopUpStyle)
            continue;
        const QString caption = DesktopWindows::text(window, CaptionMaxChars);
        if (caption.isEmpty() || !namesABrowser(caption))
            continue;
        const Handle *target = windowWithCaption(windows, caption);
        if (target && isSmall(*target))
            DesktopWindows::postClose(*target);
    }
}
