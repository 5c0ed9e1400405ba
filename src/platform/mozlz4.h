#pragma once

#include <QByteArray>
#include <optional>

// Data in the browser's "mozLz40" container: the magic "mozLz40" and a NUL, the size of the
// decoded data as a 32-bit little-endian number, then one LZ4 block.
namespace MozLz4 {
inline constexpr char Magic[8] = {'m', 'o', 'z', 'L', 'z', '4', '0', '\0'};
inline constexpr qsizetype HeaderSize = 12;

// The decoded data, or nothing when the magic is wrong, the declared size exceeds maxDecodedBytes
// or the block does not decode to exactly the declared size.
std::optional<QByteArray> decode(const QByteArray &data, qint64 maxDecodedBytes);
} // namespace MozLz4
