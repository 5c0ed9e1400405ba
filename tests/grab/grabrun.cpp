/*
 * Runs the built grab program as a child process, calls the caller's hook between start and wait,
 * and collects the result. tree reads a directory into a map for comparing downloads.
 */
#include "grabrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

GrabRun grab(const QStringList &arguments, const std::function<void(QProcess &)> &whileRunning)
{
    QProcess process;
    process.start(QStringLiteral(VANTREL_GRAB), arguments);
    EXPECT_TRUE(process.waitForStarted());
    if (whileRunning)
        whileRunning(process);
    // The servers answer from their own threads, so the event loop may block here.
    EXPECT_TRUE(process.waitForFinished(60000));
    // A crash or an unhandled signal gives -1, so an exit code of 0 after a signal means the
    // program handled the signal and exited normally.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QMap<QString, QByteArray> tree(const QString &dir)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files.insert(QDir(dir).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}
