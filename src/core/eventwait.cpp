#include "core/eventwait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

#include "core/constants.h"
#include "core/programend.h"

namespace {
QElapsedTimer &monotonicClock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
} // namespace

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs));
    // The timer only wakes the event loop at the deadline; its expiry itself does nothing.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!done()) {
        // Once the program ends, what waits gives up at once and lets no other handler in.
        if (deadline.hasExpired() || ProgramEnding())
            return false;
        // Re-armed whenever it has fired: a timer that fired a little early must not leave the loop
        // asleep past the deadline with nothing left to wake it.
        if (timeoutMs >= 0 && !wake.isActive())
            wake.start(int(std::max<qint64>(1, deadline.remainingTime())));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    return true;
}

void YieldEvents()
{
    if (!ProgramEnding())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void YieldEventsThrottled()
{
    static qint64 last = 0;
    const qint64 now = TickCount();
    if (now - last >= Limits::YieldIntervalMs) {
        last = now;
        YieldEvents();
    }
}

qint64 TickCount()
{
    return monotonicClock().elapsed();
}
