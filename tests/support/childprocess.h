#pragma once

#include <QProcess>

// Ends a server a test started: asked first, killed when it does not end within ten seconds.
inline void stopChild(QProcess &child)
{
    if (child.state() == QProcess::NotRunning)
        return;
    child.terminate();
    if (!child.waitForFinished(10000))
        child.kill();
}
