/*
 * Unpacks one mozLz40 container by checking its magic, reading the declared size and decoding the
 * single LZ4 block into a buffer of exactly that size.
 */
#include "platform/mozlz4.h"

#include <QtEndian>
#include <cstring>
#include <limits>
#include <lz4.h>

namespace MozLz4 {
std::optional<QByteArray> decode(const QByteArray &data, qint64 maxDecodedBytes)
{
    if (data.size() < HeaderSize || std::memcmp(data.constData(), Magic, sizeof Magic) != 0)
        return std::nullopt;
    const quint32 declared = qFromLittleEndian<quint32>(data.constData() + sizeof Magic);
    const qint64 blockSize = data.size() - HeaderSize;
    // LZ4 takes int lengths, so both sizes are bounded before the casts below.
    if (declared > maxDecodedBytes || declared > quint32(std::numeric_limits<int>::max()) ||
        blockSize > LZ4_MAX_INPUT_SIZE)
        return std::nullopt;
    QByteArray decoded(qsizetype(declared), Qt::Uninitialized);
    const int n = LZ4_decompress_safe(data.constData() + HeaderSize, decoded.data(), int(blockSize), int(declared));
    // A block that decodes to 90 of 100 declared bytes still fails.
    if (n < 0 || quint32(n) != declared)
        return std::nullopt;
    return decoded;
}
} // namespace MozLz4
