#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

struct GrabRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs vantrel-grab on the test's own settings store; the program finds its language files beside
// itself in the build tree. whileRunning is called once the program has started.
GrabRun grab(const QStringList &arguments, const std::function<void(QProcess &)> &whileRunning = {});

// Every file below dir with its content, by path relative to dir.
QMap<QString, QByteArray> tree(const QString &dir);
