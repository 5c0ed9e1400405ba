#pragma once

#include <QtGlobal>
#include <functional>

// Waiting inside a handler without blocking the window: the loop sleeps in the event loop until an
// event arrives or the deadline passes, and never spins.

// Returns true when done() became true, false when timeoutMs passed first (a negative timeout waits
// without limit) or the program is ending.
bool WaitFor(const std::function<bool()> &done, int timeoutMs);

// Lets pending events run without waiting; nothing once the program is ending.
void YieldEvents();

// For tight loops: lets pending events run at most every few milliseconds.
void YieldEventsThrottled();

// A monotonic millisecond clock, the program's tick count.
qint64 TickCount();
