/*
 * Reads frames from the browser's input whenever the notifier fires and passes each decoded
 * message on as received. send writes each frame to the output whole, in a loop.
 */
#include "nativeport.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

NativePort::NativePort(int inputFd, int outputFd, QObject *parent)
    : QObject(parent), m_out(outputFd), m_notifier(new QSocketNotifier(inputFd, QSocketNotifier::Read, this))
{
    ::fcntl(inputFd, F_SETFL, ::fcntl(inputFd, F_GETFL) | O_NONBLOCK);
    connect(m_notifier, &QSocketNotifier::activated, this, &NativePort::readAvailable);
}

bool NativePort::send(const QJsonObject &message)
{
    const QByteArray frame = NativeFrames::frame(message);
    // Loops over partial writes and retries EINTR; any other error or a zero-byte write gives
    // false.
    for (qsizetype written = 0; written < frame.size();) {
        const ssize_t n = ::write(m_out, frame.constData() + written, size_t(frame.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

void NativePort::readAvailable()
{
    char chunk[65536];
    for (;;) {
        // The input was made non-blocking, so the loop reads until EAGAIN instead of waiting for
        // more.
        const ssize_t n = ::read(int(m_notifier->socket()), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        // End of input or a read error disables the notifier, so no further reads follow closed.
        if (n <= 0) {
            m_notifier->setEnabled(false);
            emit closed();
            return;
        }
        for (const QJsonObject &message : m_reader.take(QByteArrayView(chunk, n)))
            emit received(message);
    }
}
