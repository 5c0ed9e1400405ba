#pragma once

#include <QJsonObject>
#include <QObject>

#include "nativeframes.h"

class QSocketNotifier;

// The browser's end of native messaging: its frames (see NativeFrames) read from the input and
// written to the output the browser gave the host.
class NativePort : public QObject
{
    Q_OBJECT
public:
    NativePort(int inputFd, int outputFd, QObject *parent = nullptr);

    // False when the browser no longer reads.
    bool send(const QJsonObject &message);

signals:
    void received(const QJsonObject &message);
    // The browser closed the connection (or it broke): the host's work is over.
    void closed();

private:
    void readAvailable();

    int m_out;
    QSocketNotifier *m_notifier;
    NativeFrames::Reader m_reader;
};
