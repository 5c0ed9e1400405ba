#include "nativeport.h"

#include <QJsonDocument>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr qsizetype LengthBytes = 4;
} // namespace

NativePort::NativePort(int inputFd, int outputFd, QObject *parent)
    : QObject(parent), m_out(outputFd), m_notifier(new QSocketNotifier(inputFd, QSocketNotifier::Read, this))
{
    ::fcntl(inputFd, F_SETFL, ::fcntl(inputFd, F_GETFL) | O_NONBLOCK);
    connect(m_notifier, &QSocketNotifier::activated, this, &NativePort::readAvailable);
}

bool NativePort::send(const QJsonObject &message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    const quint32 length = quint32(body.size());
    QByteArray frame(reinterpret_cast<const char *>(&length), LengthBytes);
    frame += body;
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
        const ssize_t n = ::read(int(m_notifier->socket()), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        if (n <= 0) {
            m_notifier->setEnabled(false);
            emit closed();
            return;
        }
        qsizetype offset = 0;
        if (m_skip > 0) {
            offset = qsizetype(std::min<quint64>(m_skip, quint64(n)));
            m_skip -= quint64(offset);
        }
        m_buffer.append(chunk + offset, n - offset);
        takeMessages();
    }
}

void NativePort::takeMessages()
{
    while (m_skip == 0 && m_buffer.size() >= LengthBytes) {
        quint32 length = 0;
        std::memcpy(&length, m_buffer.constData(), LengthBytes);
        if (length > MaxMessageBytes) {
            const quint64 buffered = quint64(m_buffer.size() - LengthBytes);
            m_skip = quint64(length) - std::min<quint64>(buffered, length);
            m_buffer.remove(0, LengthBytes + qsizetype(std::min<quint64>(buffered, length)));
            continue;
        }
        if (m_buffer.size() < LengthBytes + qsizetype(length))
            return;
        const QJsonDocument document = QJsonDocument::fromJson(m_buffer.mid(LengthBytes, length));
        m_buffer.remove(0, LengthBytes + length);
        if (document.isObject())
            emit received(document.object());
    }
}
