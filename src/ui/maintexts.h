#pragma once

class MainWindow;

// Puts the language texts into the main window's controls and menus. The labels that show counts
// and file values get their resting texts only when the texts are first applied or a language is
// loaded anew (reload), so that a return to the window does not wipe the values they show.
// Raises LanguageError for a text the file lacks.
void ApplyMainWindowTexts(MainWindow &window, bool reload);
