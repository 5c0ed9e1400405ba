#pragma once

#include <QString>

// File-type profiles: six extension lists ("|bmp|jpg|..."), one of them active (setting
// FileFormatProfile); the wizard always uses the picture list.

// True when the extension of address (lower-cased, without its dot) fits an entry of the active list.
bool IsSupportedFile(const QString &address, bool wizardActive);
// The same test for an extension without its dot.
bool IsSupportedExtension(const QString &extension, bool wizardActive);

// The extension list in force: the active profile's, the picture list in the wizard, empty for a
// profile number out of range. While modern pages are read, the picture lists add today's formats.
QString ActiveExtensionList(bool wizardActive);

// Whether text fits pattern: "*" any run of characters, "?" one character, "#" one digit, "[...]"
// one character of the bracketed list; every other character itself, in exact case.
bool PatternMatches(const QString &text, const QString &pattern);
