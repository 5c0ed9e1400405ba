/*
 * Appends timestamped lines to logfile.txt in the writable application directory, only while the
 * log menu entry is checked.
 */
#include "download/logfile.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include "core/appdir.h"
#include "core/engine.h"

QString LogFilePath()
{
    return WritableApplicationDirectory() + QLatin1String("/logfile.txt");
}

void WriteLogLine(Engine &engine, const QString &message)
{
    if (!engine.view().isChecked(Control::ml_CreateLogfile))
        return;
    QFile file(LogFilePath());
    // The file is opened anew for each line and closed when it goes out of scope.
    if (!file.open(QIODevice::Append))
        return;
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    // No separator follows the time, so the message brings its own, as the " - Retrying" lines do.
    const QString line = locale.toString(now.date(), QLocale::ShortFormat) + u' '
                         + locale.toString(now.time(), QStringLiteral("HH:mm:ss")) + message + QLatin1String("\r\n");
    file.write(line.toUtf8());
}
