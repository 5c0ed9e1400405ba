#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>

// The frames of native messaging: a 32-bit length in the machine's byte order followed by that
// many bytes of UTF-8 JSON.
namespace NativeFrames {
inline constexpr qsizetype LengthBytes = 4;
inline constexpr quint32 MaxMessageBytes = 1024 * 1024;

// The frame of a message.
QByteArray frame(const QJsonObject &message);

// Takes the browser's bytes as they arrive, in pieces of any size, and gives the messages they
// complete. A message longer than MaxMessageBytes is passed over unread, one that is no JSON object
// is dropped; what waits for the rest of its frame is never more than one message.
class Reader
{
public:
    QList<QJsonObject> take(QByteArrayView bytes);
    qsizetype buffered() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
    // Bytes of an over-long message still to pass over.
    quint64 m_skip = 0;
};
} // namespace NativeFrames
