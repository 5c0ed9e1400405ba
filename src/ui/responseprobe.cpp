#include "ui/responseprobe.h"

#include <QFile>
#include <algorithm>

#include "engine/engine.h"

namespace {
constexpr int TickMs = 10;

double percentile(QVector<double> values, double share)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(share * double(values.size()))));
}
} // namespace

ResponseProbe *ResponseProbe::createIfAsked(Engine &engine, QObject *parent)
{
    const QString file = qEnvironmentVariable("VANTREL_RESPONSE_LOG");
    return file.isEmpty() ? nullptr : new ResponseProbe(engine, file, parent);
}

ResponseProbe::ResponseProbe(Engine &engine, QString file, QObject *parent)
    : QObject(parent), m_engine(engine), m_file(std::move(file))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &ResponseProbe::tick);
    m_timer.start();
    m_sinceTick.start();
}

void ResponseProbe::tick()
{
    const double late = double(m_sinceTick.nsecsElapsed()) / 1e6 - TickMs;
    m_sinceTick.start();
    const bool scanning = m_engine.scan.IsScanning;
    if (scanning && !m_scanning) {
        m_scan.start();
        m_lateness.clear();
    }
    // The tick that sees the scan begin or end waited through part of it.
    if (scanning || m_scanning)
        m_lateness.append(std::max(0.0, late));
    if (!scanning && m_scanning)
        report();
    m_scanning = scanning;
}

void ResponseProbe::report()
{
    QFile out(m_file);
    if (!out.open(QIODevice::Append))
        return;
    const QString line = QStringLiteral("scan_ms %1 rows %2 ticks %3 late_p50 %4 late_p99 %5 late_max %6\n")
                             .arg(m_scan.elapsed())
                             .arg(m_engine.found.count())
                             .arg(m_lateness.size())
                             .arg(percentile(m_lateness, 0.5), 0, 'f', 1)
                             .arg(percentile(m_lateness, 0.99), 0, 'f', 1)
                             .arg(percentile(m_lateness, 1.0), 0, 'f', 1);
    out.write(line.toUtf8());
}
