#include "ui/responseprobe.h"

#include <QFile>
#include <algorithm>
#include <ctime>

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

// The program's processor time so far, in ms.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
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
        m_cpuAtStart = cpuMs();
        m_lateness.clear();
        m_worst.clear();
    }
    // The tick that sees the scan begin or end waited through part of it.
    if (scanning || m_scanning) {
        m_lateness.append(std::max(0.0, late));
        noteIfWorst(late);
    }
    if (!scanning && m_scanning)
        report();
    m_scanning = scanning;
}

void ResponseProbe::noteIfWorst(double late)
{
    constexpr qsizetype Kept = 5;
    m_worst.append({late, m_scan.elapsed()});
    std::sort(m_worst.begin(), m_worst.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    if (m_worst.size() > Kept)
        m_worst.removeLast();
}

void ResponseProbe::report()
{
    QFile out(m_file);
    if (!out.open(QIODevice::Append))
        return;
    QString line = QStringLiteral("scan_ms %1 rows %2 ticks %3 late_p50 %4 late_p99 %5 late_max %6 cpu_ms %7 worst")
                       .arg(m_scan.elapsed())
                       .arg(m_engine.found.count())
                       .arg(m_lateness.size())
                       .arg(percentile(m_lateness, 0.5), 0, 'f', 1)
                       .arg(percentile(m_lateness, 0.99), 0, 'f', 1)
                       .arg(percentile(m_lateness, 1.0), 0, 'f', 1)
                       .arg(cpuMs() - m_cpuAtStart, 0, 'f', 0);
    // The worst lateness with the moment of the scan (ms) at which it ended.
    for (const auto &[late, at] : m_worst)
        line += QStringLiteral(" %1@%2").arg(late, 0, 'f', 1).arg(at);
    out.write((line + u'\n').toUtf8());
}
