#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// How the picture viewer reads a picture. Photos of today take more than the decoder's default
// allocation limit (an 8000 x 6000 photo needs 192 MB decoded), so the viewer reads under a raised
// limit that still refuses a decompression bomb; a picture shown smaller than it is is decoded at
// the size it is shown at.

// The most one decoded picture of the viewer may take, in megabytes.
inline constexpr int ViewerAllocationLimitMb = 512;

struct ViewerPicture {
    QImage image;
    // The picture's own size; (0, 0) when it could not be read.
    QSize natural;
};

// Reads file. shownAt, when given, tells from the picture's own size the size it is shown at; a
// smaller one is decoded at that size. The image is null when the file cannot be read or the
// picture whole would take more than ViewerAllocationLimitMb.
ViewerPicture LoadViewerPicture(const QString &file, const std::function<QSize(QSize)> &shownAt = {});
