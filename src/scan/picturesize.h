#pragma once

#include <QByteArrayView>
#include <optional>

// The pixel size a picture file states in its header, read from its first bytes without decoding
// the picture: JPEG, PNG, GIF, BMP, WebP, AVIF and HEIF, TIFF, and SVG when it is given in pixels.
// The size is the one the picture is shown in: an EXIF orientation or a HEIF rotation that turns
// it by a quarter swaps width and height. Every read stays within the bytes given; a header that
// is cut short, malformed or of another format gives no size, never a guess.

struct PictureSize {
    int width = 0;
    int height = 0;
};

struct PictureHeader {
    std::optional<PictureSize> size;
    // A JPEG whose frame header lies beyond the bytes given: where in the file its next segment
    // starts, for a second read from there (ReadJpegSegments).
    std::optional<qint64> jpegResumeAt;
    // That JPEG's EXIF orientation turns it by a quarter; the second read needs to know.
    bool quarterTurn = false;
};

// head: the first bytes of a picture file, as many as were read.
PictureHeader ReadPictureHeader(QByteArrayView head);
// bytes: a JPEG file's bytes from offset at, where a segment starts (jpegResumeAt of the first read).
PictureHeader ReadJpegSegments(QByteArrayView bytes, qint64 at, bool quarterTurn);
