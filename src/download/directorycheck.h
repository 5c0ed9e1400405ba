#pragma once

#include <QString>
#include <optional>

// The rule for a download directory the user types (the settings dialog, the wizard).

// The directory a typed text names: blanks around it go, a leading "~/" (or a lone "~") is the home
// directory, and one closing "/" goes with the blanks before it (the root keeps it). Empty when the
// text does not name a path from the root: a relative path would depend on where the program
// happened to be started.
QString TypedDirectory(const QString &typed);

// The directory typed names, ready for use: it exists, or the user agreed to create it and it now
// exists. Nothing when the text names no path from the root (text 264, with the warning icon), when
// the user declined or when it could not be created (ConfirmDirectory). Whatever uses the directory
// afterwards takes this path, never the typed text.
std::optional<QString> CheckTypedDirectory(const QString &typed);

// True when dir exists, or the user agreed to create it (text 106, Yes/No/Cancel) and it now
// exists. A creation that failed is reported with text 107 and the warning icon.
bool ConfirmDirectory(const QString &dir);
