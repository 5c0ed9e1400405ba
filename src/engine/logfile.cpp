#include "engine/logfile.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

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
    QFile file(LogFilePath());
    if (!file.open(QIODevice::Append))
        return;
    file.write((LogTimestamp(QDateTime::currentDateTime()) + message + QLatin1String("\r\n")).toUtf8());
}

void CreateLogfileClicked(Engine &engine)
{
    EngineView &view = engine.view();
    const bool on = !view.isChecked(Control::ml_CreateLogfile);
    view.setChecked(Control::ml_CreateLogfile, on);
    Key::Logfile.save(on ? 1 : 0);
}
