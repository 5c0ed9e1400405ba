#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A browser's reply to "WWW_GetWindowInfo": quoted fields separated by commas, the address of the
// page first and the window title second ('"http://a/","Title"'). Vantrel reads it; the browser
// host writes it.
struct WindowInfo {
    QString address;
    QString title;
};

// The fields as the walk over the reply finds them: a double quote switches between inside and
// outside quotes; a comma outside quotes starts the next field, and the walk ends after the
// second; characters outside quotes are dropped. Nothing when the reply breaks the format: it must
// begin with the quoted address, which is followed by a comma or the end and holds no control
// character.
std::optional<WindowInfo> ParseWindowInfo(const QString &reply);

// The reply line for a page, in UTF-8 and without its line feed. The title loses its double quotes
// and control characters and is cut to MaxTitleLength characters; nothing when the address holds a
// control character or a double quote, or the line would be longer than the reader takes.
std::optional<QByteArray> FormatWindowInfo(const QString &address, const QString &title);

// An address fit for the address box: no control characters (a line break would make two addresses).
bool IsPlainAddress(const QString &address);

namespace WindowInfoLimits {
inline constexpr qsizetype MaxTitleLength = 1024;
}
