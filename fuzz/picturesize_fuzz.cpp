// The picture header reader on any bytes: it must stay within them, give only positive sizes, go
// on with a JPEG only from within or just past the last segment it saw (a segment is at most 64 KiB),
// and never give a size from the first half of the bytes that the whole does not confirm.
#include <cstdint>
#include <cstdlib>

#include "scan/picturesize.h"

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The furthest a segment that starts within the bytes can reach: its marker, length and 64 KiB.
constexpr qint64 SegmentReach = 2 + 65535;

void checkSize(const PictureHeader &read)
{
    check(!read.size || (read.size->width > 0 && read.size->height > 0));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const PictureHeader whole = ReadPictureHeader(bytes);
    checkSize(whole);
    check(!whole.size || !whole.jpegResumeAt);
    if (whole.jpegResumeAt)
        check(*whole.jpegResumeAt >= 0 && *whole.jpegResumeAt <= qint64(size) + SegmentReach);

    const PictureHeader half = ReadPictureHeader(bytes.first(bytes.size() / 2));
    checkSize(half);
    if (half.size) {
        check(whole.size.has_value());
        check(half.size->width == whole.size->width && half.size->height == whole.size->height);
    }

    // The same bytes as the segments of a JPEG read on from some offset.
    const PictureHeader onward = ReadJpegSegments(bytes, 1000, size % 2 == 1);
    checkSize(onward);
    if (onward.jpegResumeAt)
        check(*onward.jpegResumeAt >= 1000 && *onward.jpegResumeAt <= 1000 + qint64(size) + SegmentReach);
    return 0;
}
