/*
 * Writes a temporary application directory holding one language file, makes it current and reloads
 * the language; the destructor restores the previous directory and loads its language again.
 */
#include "support/testappdir.h"

#include <QDir>
#include <QFile>

#include "core/appdir.h"
#include "core/langtext.h"
#include "core/settingkeys.h"

TestAppDir::TestAppDir(const QHash<int, QString> &texts) : m_previous(ApplicationDirectory())
{
    QDir().mkpath(m_dir.path() + QLatin1String("/vtlng"));
    QFile file(m_dir.path() + QLatin1String("/vtlng/Deutsch.vtlng"));
    if (file.open(QIODevice::WriteOnly)) {
        // Line k is texts[k], or else "#k"; each line is written as UTF-8 with CRLF.
        for (int k = 1; k <= TestLanguageLines; ++k)
            file.write((texts.value(k, QLatin1Char('#') + QString::number(k)) + QLatin1String("\r\n")).toUtf8());
    }
    file.close();
    SetApplicationDirectory(m_dir.path());
    // Removing the stored choice makes the load fall back to the Deutsch file written above.
    Key::Language.remove();
    LoadLanguageFile();
}

TestAppDir::~TestAppDir()
{
    SetApplicationDirectory(m_previous);
    LoadLanguageFile();
}
