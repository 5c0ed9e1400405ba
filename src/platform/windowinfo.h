#pragma once

#include <QString>
#include <optional>

// A browser's reply to "WWW_GetWindowInfo": quoted fields separated by commas, the address of the
// page first and the window title second ('"http://a/","Title"').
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

// An address fit for the address box: no control characters (a line break would make two addresses).
bool IsPlainAddress(const QString &address);
