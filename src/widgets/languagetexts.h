#pragma once

#include <QString>
#include <functional>

class QObject;

// Puts a window's language texts into its controls; reload tells that the file was just read again
// (start-up or a change of language). Raises LanguageError for a text the file lacks.
using LanguageTextsApplier = std::function<void(bool reload)>;

// A window registers its applier under its window name ("frmMain", "frmConfig", ...) for as long
// as the window object lives. After its texts, a window's screen-reader names are applied
// (ApplyAccessibleNames), so that they speak the same language.
void RegisterLanguageTexts(const QString &windowName, QObject *window, LanguageTextsApplier apply);

// Reads the language file first when reload is true, then applies the texts of the named window,
// or of every window for "all". A file that cannot be read or lacks a needed text takes the
// language failure path; false then.
bool ApplyLanguageTexts(const QString &windowName, bool reload);

// The language failure path: setting Language back to "Deutsch", the fixed message with the error
// icon, then the quit command.
void LanguageFailure();
