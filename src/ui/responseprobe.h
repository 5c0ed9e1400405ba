#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

class Engine;

// How quickly the window's thread answers while a scan runs, for the benchmarks: a 10 ms timer on
// that thread notes how late each of its ticks comes. At the end of every scan one line goes to the
// file that VANTREL_RESPONSE_LOG names: the scan's milliseconds, the found rows, the lateness of
// the ticks (median, 99th percentile and worst, in ms), the processor time the program took, how
// long the thread itself worked between two ticks (99th percentile and worst), and the five worst
// ticks with the moment each came. Without that variable nothing runs.
class ResponseProbe : public QObject
{
public:
    // A probe when the variable is set, else nullptr.
    static ResponseProbe *createIfAsked(Engine &engine, QObject *parent);

private:
    ResponseProbe(Engine &engine, QString file, QObject *parent);
    void tick();
    void noteIfWorst(double late, double worked);
    void report();

    Engine &m_engine;
    QString m_file;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_scan;
    bool m_scanning = false;
    double m_cpuAtStart = 0;
    double m_threadCpu = 0;
    QVector<double> m_lateness;
    QVector<double> m_worked;
    struct Tick {
        double late;
        double worked;
        qint64 at;
    };
    // The latest ticks, the worst first, with the scan's millisecond at which each came.
    QVector<Tick> m_worst;
};
