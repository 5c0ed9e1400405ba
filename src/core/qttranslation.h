#pragma once

// Qt's own texts (the standard buttons of message boxes, the file dialogs) in the program's
// language. Each language file names, as its text QtLanguageText, the language code of Qt's
// translations ("de", "en"); installing the translation of that code replaces the one installed
// before. A file without that text, or a code Qt has no translation for, leaves Qt's own English.
inline constexpr int QtLanguageText = 260;

void InstallQtTranslation();
