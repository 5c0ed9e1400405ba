/*
 * Decides from a transfer's gathered facts whether a body arrived whole, and parses the
 * Content-Length this relies on.
 */
#include "platform/bodyend.h"

#include <limits>

bool BodyComplete(const BodyEnd &end)
{
    if (end.chunked)
        return end.lastChunk;
    if (end.announcedLength) {
        const std::optional<qint64> length = ContentLengthValue(*end.announcedLength);
        return length && end.received == *length;
    }
    return end.orderlyEnd;
}

std::optional<qint64> ContentLengthValue(const QByteArray &value)
{
    const QByteArray digits = value.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    qint64 length = 0;
    for (char c : digits) {
        // The bound is checked before multiplying: length 922337203685477580 with digit 8 exceeds
        // (max - 8) / 10, so it is refused instead of overflowing.
        if (c < '0' || c > '9' || length > (std::numeric_limits<qint64>::max() - (c - '0')) / 10)
            return std::nullopt;
        length = length * 10 + (c - '0');
    }
    return length;
}
