#include "engine/logfile.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <fcntl.h>
#include <unistd.h>

#include "core/appdir.h"
#include "core/settingkeys.h"
#include "engine/engine.h"

namespace {
// A log outlives a century's two-digit years, so the short date keeps all four.
QString dateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// Every line is written in local time; a zone name on each would only add noise.
QString timeFormat(const QLocale &locale)
{
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    return locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}
} // namespace

QString LogFilePath()
{
    return WritableApplicationDirectory() + QLatin1String("/logfile.txt");
}

QString LogTimestamp(const QDateTime &when)
{
    const QLocale locale;
    return locale.toString(when.date(), dateFormat(locale)) + u' ' + locale.toString(when.time(), timeFormat(locale));
}

void WriteLogLine(Engine &engine, const QString &message)
{
    if (!engine.view().isChecked(Control::ml_CreateLogfile))
        return;
    // A scan writes thousands of lines a second: the time stamp is worked out once a second. Each
    // line still opens the file, appends and closes it.
    static qint64 second = -1;
    static QLocale stampLocale;
    static QString stamp;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (const QLocale locale; now.toSecsSinceEpoch() != second || locale != stampLocale) {
        second = now.toSecsSinceEpoch();
        stampLocale = locale;
        stamp = LogTimestamp(now.toLocalTime());
    }
    const QByteArray path = QFile::encodeName(LogFilePath());
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    const QByteArray line = (stamp + message + QLatin1String("\r\n")).toUtf8();
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
}

void CreateLogfileClicked(Engine &engine)
{
    EngineView &view = engine.view();
    const bool on = !view.isChecked(Control::ml_CreateLogfile);
    view.setChecked(Control::ml_CreateLogfile, on);
    Key::Logfile.save(on ? 1 : 0);
}
