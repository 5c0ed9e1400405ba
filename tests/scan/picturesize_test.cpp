#include <gtest/gtest.h>

#include "picturefiles.h"
#include "scan/picturesize.h"

namespace {
struct Expected {
    const char *file;
    int width;
    int height;
};

// Made by ImageMagick; the SVG files by hand.
const Expected RealFiles[] = {
    {"baseline.jpg", 37, 23}, {"progressive.jpg", 41, 29}, {"png.png", 45, 31},       {"gif.gif", 47, 19},
    {"bmp.bmp", 29, 13},      {"bmp-v3.bmp", 31, 14},      {"lossy.webp", 39, 21},    {"lossless.webp", 35, 27},
    {"alpha.webp", 43, 25},   {"tiff-le.tiff", 51, 33},    {"tiff-be.tiff", 53, 35},  {"avif.avif", 61, 37},
    {"heic.heic", 63, 39},    {"px.svg", 120, 80},         {"viewbox.svg", 300, 150},
};

::testing::AssertionResult hasSize(const PictureHeader &read, int width, int height)
{
    if (!read.size)
        return ::testing::AssertionFailure() << "no size";
    if (read.size->width != width || read.size->height != height)
        return ::testing::AssertionFailure() << read.size->width << "x" << read.size->height;
    return ::testing::AssertionSuccess();
}

TEST(PictureSize, EachFormatGivesTheSizeOfItsFile)
{
    for (const Expected &e : RealFiles) {
        SCOPED_TRACE(e.file);
        const QByteArray file = PictureFile(e.file);
        ASSERT_FALSE(file.isEmpty());
        EXPECT_TRUE(hasSize(ReadPictureHeader(file), e.width, e.height));
    }
}

// However early a file is cut off, its header gives the right size or none, never another one.
TEST(PictureSize, AFileCutAnywhereGivesItsSizeOrNone)
{
    for (const Expected &e : RealFiles) {
        SCOPED_TRACE(e.file);
        const QByteArray file = PictureFile(e.file);
        for (qsizetype length = 0; length < file.size(); ++length) {
            const PictureHeader read = ReadPictureHeader(QByteArrayView(file).first(length));
            if (read.size) {
                EXPECT_TRUE(hasSize(read, e.width, e.height)) << length;
            }
        }
    }
}

// Found by fuzzing: an AVIF whose association table reaches past the box that holds it. The table
// does not count; whatever fewer bytes give is what all of them give, or nothing.
TEST(PictureSize, ATableThatReachesPastItsBoxCountsForNothing)
{
    const QByteArray file = PictureFile("avif-table-past-its-box.bin");
    const PictureHeader whole = ReadPictureHeader(file);
    ASSERT_TRUE(hasSize(whole, 61, 37));
    for (qsizetype length = 0; length < file.size(); ++length) {
        const PictureHeader read = ReadPictureHeader(QByteArrayView(file).first(length));
        if (read.size) {
            EXPECT_TRUE(hasSize(read, 61, 37)) << length;
        }
    }
}

TEST(PictureSize, AJpegCutBeforeItsFrameSaysWhereToReadOn)
{
    const QByteArray jpeg = PictureFile("baseline.jpg");
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    const PictureHeader read = ReadPictureHeader(QByteArrayView(jpeg).first(frame + 3));
    EXPECT_FALSE(read.size);
    ASSERT_TRUE(read.jpegResumeAt);
    EXPECT_EQ(*read.jpegResumeAt, frame);
    EXPECT_TRUE(hasSize(ReadJpegSegments(QByteArrayView(jpeg).sliced(frame), frame, false), 37, 23));
}

TEST(PictureSize, AJpegFrameAfterLargeSegmentsAndTheExifOrientation)
{
    const QByteArray jpeg = PictureFile("progressive.jpg");
    // 40 KB of EXIF before the frame header: within the first 64 KiB.
    const QByteArray exif40 = JpegWithSegments(jpeg, ExifSegment(1, 40 * 1024));
    EXPECT_TRUE(hasSize(ReadPictureHeader(QByteArrayView(exif40).first(64 * 1024)), 41, 29));
    // Orientations 5 to 8 turn the picture by a quarter.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QByteArray turned = JpegWithSegments(jpeg, ExifSegment(orientation, 200));
        const bool quarter = orientation >= 5;
        EXPECT_TRUE(hasSize(ReadPictureHeader(turned), quarter ? 29 : 41, quarter ? 41 : 29));
    }
    // A frame header beyond the first 64 KiB: the read goes on after the last whole segment, and
    // knows of the orientation read before it.
    const QByteArray exif = ExifSegment(6, 40 * 1024);
    const QByteArray far = JpegWithSegments(jpeg, exif + FillerSegment(40 * 1024));
    const PictureHeader first = ReadPictureHeader(QByteArrayView(far).first(64 * 1024));
    EXPECT_FALSE(first.size);
    ASSERT_TRUE(first.jpegResumeAt);
    EXPECT_EQ(*first.jpegResumeAt, 2 + 80 * 1024);
    EXPECT_TRUE(first.quarterTurn);
    const PictureHeader second =
        ReadJpegSegments(QByteArrayView(far).sliced(*first.jpegResumeAt), *first.jpegResumeAt, first.quarterTurn);
    EXPECT_TRUE(hasSize(second, 29, 41));
}

TEST(PictureSize, MalformedHeadersGiveNoSize)
{
    const QByteArray png = PictureFile("png.png");
    QByteArray zeroWidth = png;
    zeroWidth.replace(16, 4, QByteArray(4, '\0'));
    QByteArray hugeWidth = png;
    hugeWidth.replace(16, 4, QByteArray(4, '\xFF'));
    QByteArray jpegScanFirst = PictureFile("baseline.jpg");
    jpegScanFirst.insert(2, "\xFF\xDA\x00\x02");
    const QByteArray cases[] = {
        {},
        "not a picture at all",
        zeroWidth,
        hugeWidth,
        jpegScanFirst,
        QByteArray("\xFF\xD8\xFF\xE0\x00\x01", 6), // a segment length below its own two bytes
        QByteArray("\xFF\xD8\x12\x34", 4),         // no marker where one belongs
        QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16),
        QByteArray("\0\0\0\x10"
                   "ftypisom\0\0\0\0",
                   16), // a video, not a picture
        "<html><svg width=\"10\" height=\"10\"></svg></html>",
    };
    for (const QByteArray &c : cases) {
        SCOPED_TRACE(c.left(24).toStdString());
        const PictureHeader read = ReadPictureHeader(c);
        EXPECT_FALSE(read.size);
    }
}

TEST(PictureSize, AnSvgIsMeasuredOnlyInPixels)
{
    const struct {
        const char *text;
        int width;
        int height;
    } cases[] = {
        {"<svg width=\"120px\" height=\"80\"/>", 120, 80},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<svg width='10.4' height='9.6'>", 10, 10},
        {"<svg viewBox=\"0 0 300 150\">", 300, 150},
        {"<svg width=\"600\" viewBox=\"0,0,300,150\">", 600, 300},
        {"<svg height=\"50\" viewBox=\"0 0 300 150\">", 100, 50},
        {"<!DOCTYPE svg [<!ENTITY a \"<svg width='1' height='1'>\">]><svg width=\"7\" height=\"8\">", 7, 8},
        {"<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 30 20\">", 0, 0},
        {"<svg width=\"10em\" height=\"5em\">", 0, 0},
        {"<svg stroke-width=\"3\">", 0, 0},
        {"<svg width=\"10\" height=\"10\"", 0, 0}, // the tag does not end within the bytes
        {"<!-- <svg width=\"10\" height=\"10\"> never ends", 0, 0},
        {"<svgx width=\"10\" height=\"10\">", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const PictureHeader read = ReadPictureHeader(QByteArrayView(c.text));
        if (c.width == 0) {
            EXPECT_FALSE(read.size);
        } else {
            EXPECT_TRUE(hasSize(read, c.width, c.height));
        }
    }
}

TEST(PictureSize, ABitmapStoredTopDownIsAsHighAsItsRows)
{
    QByteArray bmp = PictureFile("bmp.bmp");
    bmp.replace(22, 4, LittleEndian(quint32(-13), 4));
    EXPECT_TRUE(hasSize(ReadPictureHeader(bmp), 29, 13));
}
} // namespace
