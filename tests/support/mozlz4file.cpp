/*
 * Builds the mozLz4 container: the magic, then the input size as a little-endian 32-bit number,
 * then one LZ4 block. The buffer is sized by LZ4_compressBound and cut back to the compressed
 * length.
 */
#include "support/mozlz4file.h"

#include <QtEndian>
#include <cstring>
#include <lz4.h>

#include "platform/mozlz4.h"

QByteArray EncodeMozLz4(const QByteArray &data)
{
    QByteArray out(MozLz4::HeaderSize + LZ4_compressBound(int(data.size())), Qt::Uninitialized);
    std::memcpy(out.data(), MozLz4::Magic, sizeof MozLz4::Magic);
    qToLittleEndian<quint32>(quint32(data.size()), out.data() + sizeof MozLz4::Magic);
    const int n = LZ4_compress_default(data.constData(), out.data() + MozLz4::HeaderSize, int(data.size()),
                                       int(out.size() - MozLz4::HeaderSize));
    out.truncate(MozLz4::HeaderSize + n);
    return out;
}
