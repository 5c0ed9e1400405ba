/*
 * Builds and reads native-messaging frames. frame prefixes a compact JSON body with its length.
 * Reader keeps partial frames in m_buffer and counts in m_skip the bytes of an over-long message
 * still to drop.
 */
#include "nativeframes.h"

#include <QJsonDocument>
#include <algorithm>
#include <cstring>

namespace NativeFrames {
QByteArray frame(const QJsonObject &message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    const quint32 length = quint32(body.size());
    // The length's own bytes in host order come first: body "{}" gives 2 in four bytes, then the
    // two body bytes.
    return QByteArray(reinterpret_cast<const char *>(&length), LengthBytes) + body;
}

QList<QJsonObject> Reader::take(QByteArrayView bytes)
{
    const qsizetype skipped = qsizetype(std::min<quint64>(m_skip, quint64(bytes.size())));
    m_skip -= quint64(skipped);
    m_buffer.append(bytes.sliced(skipped));
    QList<QJsonObject> messages;
    while (m_skip == 0 && m_buffer.size() >= LengthBytes) {
        quint32 length = 0;
        std::memcpy(&length, m_buffer.constData(), LengthBytes);
        if (length > MaxMessageBytes) {
            const quint64 buffered = quint64(m_buffer.size() - LengthBytes);
            // Drops the buffered part of an over-long message and skips the rest as it arrives.
            // Length 2000000 with 100 body bytes buffered removes 104 bytes and sets m_skip to
            // 1999900.
            m_skip = quint64(length) - std::min<quint64>(buffered, length);
            m_buffer.remove(0, LengthBytes + qsizetype(std::min<quint64>(buffered, length)));
            continue;
        }
        if (m_buffer.size() < LengthBytes + qsizetype(length))
            break;
        const QJsonDocument document = QJsonDocument::fromJson(m_buffer.mid(LengthBytes, length));
        m_buffer.remove(0, LengthBytes + length);
        if (document.isObject())
            messages.append(document.object());
    }
    return messages;
}
} // namespace NativeFrames
