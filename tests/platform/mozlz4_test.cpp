/*
 * Tests that MozLz4::decode gives back the original bytes only for a well-formed file whose
 * declared size matches its block and stays within the caller's limit, and gives no value in every
 * other case. Each file is built by EncodeMozLz4, and withDeclaredSize edits the header to produce
 * size mismatches.
 */
#include <QtEndian>
#include <gtest/gtest.h>

#include "platform/mozlz4.h"
#include "support/mozlz4file.h"

namespace {
QByteArray withDeclaredSize(QByteArray file, quint32 size)
{
    // Writes the size as four little-endian bytes at offset 8, over the declared size. The
    // parameter is taken by value, so the caller's file stays as it was.
    qToLittleEndian<quint32>(size, file.data() + 8);
    return file;
}

TEST(MozLz4, DecodesOnlyWellFormedDataWithinTheLimit)
{
    // 1000 copies of a 14-byte JSON text give 14000 bytes, repetitive enough for the block to
    // compress well.
    const QByteArray data = QByteArray("{\"windows\":[]}").repeated(1000);
    const QByteArray file = EncodeMozLz4(data);
    QByteArray wrongMagic = file;
    // Changing a single byte of the magic is enough for the file to be refused.
    wrongMagic[3] = 'l';
    const struct {
        const char *name;
        QByteArray file;
        qint64 limit;
        bool decodes;
    } cases[] = {
        {"valid", file, 1 << 20, true},
        {"exactly at the limit", file, data.size(), true},
        {"over the limit", file, data.size() - 1, false},
        {"truncated block", file.left(file.size() - 10), 1 << 20, false},
        {"header only", file.left(MozLz4::HeaderSize), 1 << 20, false},
        {"shorter than the header", file.left(10), 1 << 20, false},
        {"wrong magic", wrongMagic, 1 << 20, false},
        {"huge declared size", withDeclaredSize(file, 0xFFFFFFFFu), qint64(64) << 20, false},
        {"declared size too small", withDeclaredSize(file, quint32(data.size() - 1)), 1 << 20, false},
        {"declared size too large", withDeclaredSize(file, quint32(data.size() + 1)), 1 << 20, false},
        {"garbage block", file.left(MozLz4::HeaderSize) + QByteArray(200, '\xff'), 1 << 20, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The limit caps the decoded size: at exactly data.size() the file decodes, and one byte
        // less makes it fail.
        const auto decoded = MozLz4::decode(c.file, c.limit);
        ASSERT_EQ(decoded.has_value(), c.decodes);
        if (decoded) {
            EXPECT_EQ(*decoded, data);
        }
    }
}

TEST(MozLz4, EmptyDataDecodesToEmpty)
{
    // An empty payload must decode to an empty value rather than to no value.
    const auto decoded = MozLz4::decode(EncodeMozLz4({}), 100);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->isEmpty());
}
} // namespace
