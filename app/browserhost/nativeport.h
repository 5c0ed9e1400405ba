#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>

class QSocketNotifier;

// The browser's end of native messaging: each message is a 32-bit length in the machine's byte
// order followed by that many bytes of UTF-8 JSON, read from the input and written to the output
// the browser gave the host. A message longer than MaxMessageBytes is passed over unread, one that
// is no JSON object is dropped.
class NativePort : public QObject
{
    Q_OBJECT
public:
    static constexpr quint32 MaxMessageBytes = 1024 * 1024;

    NativePort(int inputFd, int outputFd, QObject *parent = nullptr);

    // False when the browser no longer reads.
    bool send(const QJsonObject &message);

signals:
    void received(const QJsonObject &message);
    // The browser closed the connection (or it broke): the host's work is over.
    void closed();

private:
    void readAvailable();
    void takeMessages();

    int m_out;
    QSocketNotifier *m_notifier;
    QByteArray m_buffer;
    // Bytes of an over-long message still to pass over.
    quint64 m_skip = 0;
};
