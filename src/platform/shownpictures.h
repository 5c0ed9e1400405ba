#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The pictures a browser shows on a page, as its host hands them to Vantrel after the toolbar
// button: the reply to the topic "ShownPictures", one line of compact JSON,
//   {"page":"http://a/","pictures":[["http://a/b.jpg",640,480],...]}
// with each picture's address and its true width and height in pixels (0 when the browser did not
// know them, as for a CSS background). Both sides keep only what the bounds below allow.
struct ShownPicture {
    QString address;
    int width = 0;
    int height = 0;
};

struct ShownPictures {
    QString page;
    QList<ShownPicture> pictures;

    // Appends a picture unless the list is full or the address is no http or https address of at
    // most MaxAddressLength characters without control characters; a side that is no whole number
    // from 0 to MaxSide counts as not known. True when it was appended.
    bool add(const QString &address, double width, double height);
};

namespace ShownPictureLimits {
inline constexpr qsizetype MaxCount = 10000;
inline constexpr qsizetype MaxAddressLength = 8192;
inline constexpr int MaxSide = 1000000;
// Ten thousand addresses of the browser's message of at most 1 MiB fit well.
inline constexpr qsizetype MaxReplyBytes = 2 * 1024 * 1024;
} // namespace ShownPictureLimits

QByteArray EncodeShownPictures(const ShownPictures &shown);
// Nothing when the line is no such object or its page is no plain address; pictures that break
// the bounds are left out, and those after the first MaxCount.
std::optional<ShownPictures> DecodeShownPictures(const QByteArray &line);
