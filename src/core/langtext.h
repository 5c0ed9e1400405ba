#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// A text that the loaded language file does not have.
class LanguageError : public std::runtime_error
{
public:
    explicit LanguageError(int number);
};

// Text number k of the loaded language file (counted from 1); empty when the file has no such line.
QString LangText(int k);
// Like LangText, but raises LanguageError when the file has no such line.
QString RequireLangText(int k);
int LangTextCount();
// Replaces every "NEWLINE" by a line break.
QString WithNewlines(const QString &text);

// The language file of a language name, and the directory that holds them all.
QString LanguageDirectory();
QString LanguageFilePath(const QString &language);
// The language names found beside the program, sorted by file name.
QStringList AvailableLanguages();

// Reads the file of setting Language into the table and puts Qt's own texts into the same
// language. False when it cannot be opened; a file without lines keeps the previous texts.
bool LoadLanguageFile();

// The fixed message shown when a language cannot be read; it does not come from a language file.
QString LanguageErrorMessage();
