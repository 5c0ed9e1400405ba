/*
 * Judges each window once it has passed, then opens the next at that moment, so windows follow
 * without gaps.
 */
#include "platform/speedlimit.h"

void SpeedLimit::start(qint64 now, qint64 moved)
{
    m_windowStart = now;
    m_movedAtStart = moved;
}

bool SpeedLimit::tooSlow(qint64 now, qint64 moved)
{
    if (now - m_windowStart < m_windowMs)
        return false;
    const bool slow = moved - m_movedAtStart < m_minBytes;
    start(now, moved);
    return slow;
}
