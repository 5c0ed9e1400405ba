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
    return QCoreApplication::applicationDirPath();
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
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
                         + QLatin1String(Product::SettingsApp);
    QDir().mkpath(data);
    return data;
}
