/*
 * Keeps the loaded language file as a table in which line k is text number k, and looks texts up
 * by that number. LoadLanguageFile finds the file named by setting Language, replaces the table
 * only when the file has lines, and then installs Qt's translation, which reads its language code
 * from the new table.
 */
#include "core/langtext.h"

#include <QDir>
#include <QFileInfo>

#include "core/appdir.h"
#include "core/qttranslation.h"
#include "core/settingkeys.h"
#include "core/textfile.h"

namespace {
QStringList &table()
{
    // Empty until a language file loads, so until then every number gives empty text.
    static QStringList texts;
    return texts;
}

// The language files, sorted by name; the extension matches without regard to case.
QStringList languageFiles()
{
    return QDir(LanguageDirectory()).entryList({QStringLiteral("*.vtlng")}, QDir::Files, QDir::Name);
}

// A file name without its extension of 6 characters.
QString languageName(const QString &file)
{
    // Names come only from the "*.vtlng" listing, so the last 6 characters are the extension:
    // "Deutsch.vtlng" gives "Deutsch".
    return file.left(file.size() - 6);
}
} // namespace

LanguageError::LanguageError(int number)
    : std::runtime_error("language text " + std::to_string(number) + " missing")
{
}

QString LangText(int k)
{
    const QStringList &t = table();
    // k counts from 1, so k = 1 reads index 0; 0 and negative numbers give empty text.
    return k >= 1 && k <= t.size() ? t.at(k - 1) : QString();
}

QString RequireLangText(int k)
{
    if (k < 1 || k > table().size())
        throw LanguageError(k);
    return table().at(k - 1);
}

int LangTextCount()
{
    return int(table().size());
}

QString WithNewlines(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1String("NEWLINE"), QLatin1String("\r\n"));
}

QString LanguageDirectory()
{
    return ApplicationDirectory() + QLatin1String("/vtlng");
}

QString LanguageFilePath(const QString &language)
{
    const QString exact = LanguageDirectory() + u'/' + language + QLatin1String(".vtlng");
    // The returned exact path may not exist when nothing matches, and reading it then fails.
    if (QFileInfo::exists(exact))
        return exact;
    // The language menu lists the files whatever the case of their extension ("Foo.VTLNG").
    for (const QString &file : languageFiles())
        if (languageName(file) == language)
            return LanguageDirectory() + u'/' + file;
    return exact;
}

QStringList AvailableLanguages()
{
    QStringList names;
    for (const QString &file : languageFiles())
        names.append(languageName(file));
    return names;
}

bool LoadLanguageFile()
{
    QString text;
    if (!ReadTextFile(LanguageFilePath(Key::Language.value()), &text))
        return false;
    const QStringList lines = SplitLines(text);
    if (lines.isEmpty())
        return true;
    // The table must hold the new texts before InstallQtTranslation reads its code from it.
    table() = lines;
    InstallQtTranslation();
    return true;
}

QString LanguageErrorMessage()
{
    return QStringLiteral("Beim Einlesen einer Sprache ist ein Fehler aufgetreten. Starten Sie Vantrel neu. Sollte der "
                          "Fehler weiterhin auftreten, reinstallieren Sie Vantrel.");
}
