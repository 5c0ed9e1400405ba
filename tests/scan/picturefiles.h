#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The small picture files of tests/scan/pictures, one of each format, and JPEGs built from them with
// large segments before their frame header.

inline QByteArray PictureFile(const char *name)
{
    QFile file(QLatin1String(VANTREL_TEST_PICTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray BigEndian16(int value)
{
    return QByteArray(1, char(value >> 8 & 0xFF)) + char(value & 0xFF);
}

inline QByteArray LittleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i) & 0xFF);
    return out;
}

// An EXIF segment (APP1) of size bytes in all, its first directory holding the orientation.
inline QByteArray ExifSegment(int orientation, int size)
{
    QByteArray tiff("II*\0", 4);
    tiff += LittleEndian(8, 4) + LittleEndian(1, 2);
    tiff += LittleEndian(274, 2) + LittleEndian(3, 2) + LittleEndian(1, 4) + LittleEndian(quint32(orientation), 4);
    tiff += LittleEndian(0, 4);
    QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    payload += QByteArray(size - 4 - payload.size(), '\0');
    return "\xFF\xE1" + BigEndian16(int(payload.size()) + 2) + payload;
}

// An application segment (APP2) of size bytes in all that says nothing of the picture.
inline QByteArray FillerSegment(int size)
{
    return "\xFF\xE2" + BigEndian16(size - 2) + QByteArray(size - 4, 'x');
}

// A JPEG with segments put right after its start marker, before everything else it holds.
inline QByteArray JpegWithSegments(const QByteArray &jpeg, const QByteArray &segments)
{
    return jpeg.left(2) + segments + jpeg.mid(2);
}
