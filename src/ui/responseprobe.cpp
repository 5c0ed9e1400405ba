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

// Processor time so far, in ms: the program's or the calling thread's.
double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec t{};
    clock_gettime(clock, &t);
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
    m_threadCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

void ResponseProbe::tick()
{
    const double late = double(m_sinceTick.nsecsElapsed()) / 1e6 - TickMs;
    m_sinceTick.start();
    // What the thread itself worked since the last tick: a tick late by more than that waited for a
    // processor that other programs held.
    const double threadCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double worked = threadCpu - m_threadCpu;
    m_threadCpu = threadCpu;
    const bool scanning = m_engine.scan.IsScanning;
    if (scanning && !m_scanning) {
        m_scan.start();
        m_cpuAtStart = cpuMs();
        m_lateness.clear();
        m_worked.clear();
        m_worst.clear();
    }
    // The tick that sees the scan begin or end waited through part of it.
    if (scanning || m_scanning) {
        m_lateness.append(std::max(0.0, late));
        m_worked.append(worked);
        noteIfWorst(late, worked);
    }
    if (!scanning && m_scanning)
        report();
    m_scanning = scanning;
}

void ResponseProbe::noteIfWorst(double late, double worked)
{
    constexpr qsizetype Kept = 5;
    m_worst.append({late, worked, m_scan.elapsed()});
    std::sort(m_worst.begin(), m_worst.end(), [](const Tick &a, const Tick &b) { return a.late > b.late; });
    if (m_worst.size() > Kept)
        m_worst.removeLast();
}

void ResponseProbe::report()
{
    QFile out(m_file);
    if (!out.open(QIODevice::Append))
        return;
    const auto ms = [](double value) { return QString::number(value, 'f', 1); };
    QString line = QStringLiteral("scan_ms %1 rows %2 ticks %3 late_p50 %4 late_p99 %5 late_max %6 cpu_ms %7 "
                                  "worked_p99 %8 worked_max %9 worst")
                       .arg(m_scan.elapsed())
                       .arg(m_engine.found.count())
                       .arg(m_lateness.size())
                       .arg(ms(percentile(m_lateness, 0.5)), ms(percentile(m_lateness, 0.99)),
                            ms(percentile(m_lateness, 1.0)), QString::number(cpuMs() - m_cpuAtStart, 'f', 0),
                            ms(percentile(m_worked, 0.99)), ms(percentile(m_worked, 1.0)));
    // The worst ticks: lateness/work of the thread in between, at the scan's millisecond.
    for (const Tick &t : m_worst)
        line += QStringLiteral(" %1/%2@%3").arg(ms(t.late), ms(t.worked)).arg(t.at);
    out.write((line + u'\n').toUtf8());
}
