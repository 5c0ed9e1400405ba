#include "core/langtext.h"

#include <QDir>

#include "core/appdir.h"
#include "core/qttranslation.h"
#include "core/settingkeys.h"
#include "core/textfile.h"

namespace {
QStringList &table()
{
    static QStringList texts;
    return texts;
}
} // namespace

LanguageError::LanguageError(int number)
    : std::runtime_error("language text " + std::to_string(number) + " missing")
{
}

QString LangText(int k)
{
    const QStringList &t = table();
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
    return LanguageDirectory() + u'/' + language + QLatin1String(".vtlng");
}

QStringList AvailableLanguages()
{
    const QStringList files =
        QDir(LanguageDirectory()).entryList({QStringLiteral("*.vtlng")}, QDir::Files, QDir::Name);
    QStringList names;
    for (const QString &f : files)
        names.append(f.left(f.size() - 6));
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
    table() = lines;
    InstallQtTranslation();
    return true;
}

QString LanguageErrorMessage()
{
    return QStringLiteral("Beim Einlesen einer Sprache ist ein Fehler aufgetreten. Starten Sie Vantrel neu. Sollte der "
                          "Fehler weiterhin auftreten, reinstallieren Sie Vantrel.");
}
