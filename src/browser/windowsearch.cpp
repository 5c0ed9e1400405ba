#include "browser/windowsearch.h"

namespace {
// A text field's contents are bounded like a browser's reply; a window tree is never this deep
// unless someone built it to exhaust the search.
constexpr int EditTextMaxChars = 64 * 1024;
constexpr int MaxDepth = 64;

QString findEditText(DesktopWindows::Handle window, int depth)
{
    if (DesktopWindows::className(window, ClassNameMaxChars) == QLatin1String("Edit"))
        return DesktopWindows::text(window, EditTextMaxChars);
    if (depth >= MaxDepth)
        return {};
    for (const DesktopWindows::Handle child : DesktopWindows::children(window)) {
        const QString text = findEditText(child, depth + 1);
        if (!text.isEmpty())
            return text;
    }
    return {};
}
} // namespace

QString FindNetscapeAddress()
{
    for (const DesktopWindows::Handle window : DesktopWindows::topLevelWindows())
        if (DesktopWindows::text(window, CaptionMaxChars).endsWith(QLatin1String(" - Netscape")))
            return FindEditText(window);
    return {};
}

QString FindEditText(DesktopWindows::Handle window)
{
    return findEditText(window, 0);
}
