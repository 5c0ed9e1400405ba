/*
 * Resolves the application directory. A path given through SetApplicationDirectory takes
 * precedence over detection. The detected directory is cached in a function-local static once an
 * application object exists; before that, each call checks the disk again.
 */
#include "core/appdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/constants.h"

namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}
} // namespace

QString ApplicationDirectory()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    // This result is not cached, so a call made after the application object exists still computes
    // and caches its own value.
    if (!QCoreApplication::instance())
        return ApplicationDirectoryOf(QCoreApplication::applicationDirPath());
    // The program's files stay where they were installed while it runs.
    static const QString dir = ApplicationDirectoryOf(QCoreApplication::applicationDirPath());
    return dir;
}

QString ApplicationDirectoryOf(const QString &executableDir)
{
    // The language files are the one thing no application directory lacks.
    const auto holdsData = [](const QString &dir) {
        return QFileInfo(dir + QLatin1String("/vtlng")).isDir();
    };
    const QString installed = QDir::cleanPath(executableDir + QLatin1String("/" VANTREL_DATA_FROM_BIN));
    // When executableDir holds the language files, the installed path is never used. When neither
    // directory holds them, the result is also executableDir.
    return !holdsData(executableDir) && holdsData(installed) ? installed : executableDir;
}

void SetApplicationDirectory(const QString &path)
{
    overrideDir() = path;
}

QString WritableApplicationDirectory()
{
    const QString app = ApplicationDirectory();
    if (QFileInfo(app).isWritable())
        return app;
    // The directory is created on each call if it is missing; a failed mkpath still returns the
    // path.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
                         + QLatin1String(Product::SettingsApp);
    QDir().mkpath(data);
    return data;
}
