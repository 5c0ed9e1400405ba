#pragma once

#include <QString>
#include <optional>

#include "scan/picturesize.h"

class Engine;

// The size probe that reads a picture's true pixel size (setting TrueDimensions): it asks for the
// first SizeReadingBytes of the file with a range, keeps the file's size from the answer as the
// plain probe does, and reads the size from the file's header. A JPEG whose frame header lies
// further in is asked for once more, from the segment where the header read stopped. A server that
// ignores the range is read only up to the bound and cut off.

inline constexpr qint64 SizeReadingBytes = 64 * 1024;

// The header block of a size reading from byte from of the file on.
QString SizeReadingHeaders(const QString &page, qint64 from);

// Sets HeaderText as the plain probe does (it stays "1" when no answer comes in time, the request
// fails or the scan is stopped) and gives the picture's size when its header could be read.
std::optional<PictureSize> ReadTrueSize(Engine &engine, const QString &address, const QString &page);

// A partial answer as the whole file's answer would read: "206" becomes "200 OK" and its length
// that of the whole file (none when unknown). Any other header is given back as it is.
QString WholeFileHeader(const QString &header);
