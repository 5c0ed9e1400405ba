#pragma once

#include <QtGlobal>

// The low-speed rule of a transfer: one that moves fewer than minBytes within a window of windowMs
// has failed, as a silent one has, so no server can hold a run for ever by trickling. The caller
// passes the clock's ticks and the bytes moved so far, so the rule runs on any clock and any client.
class SpeedLimit
{
public:
    SpeedLimit(qint64 minBytes, qint64 windowMs) : m_minBytes(minBytes), m_windowMs(windowMs) {}

    // Opens a new window at now, with moved bytes moved so far.
    void start(qint64 now, qint64 moved);
    // False while the window is open; once it has passed, whether it moved too little, and a new
    // window opens.
    bool tooSlow(qint64 now, qint64 moved);

private:
    qint64 m_minBytes;
    qint64 m_windowMs;
    qint64 m_windowStart = 0;
    qint64 m_movedAtStart = 0;
};
