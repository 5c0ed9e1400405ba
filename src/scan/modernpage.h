#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The page reader of the "ModernPages" mode: the page is parsed as HTML5 and every address is
// resolved as a browser resolves it (base element, protocol-relative, dot segments, entities). The
// fragment is dropped; a query stays. Addresses other than http and https (data:, javascript:, ...)
// are left out. Each list holds an address once, in document order.

struct ModernCandidate {
    QString address;
    // The tag's own height and width attributes; empty when it states none.
    QString height;
    QString width;
};

struct ModernPage {
    // Pictures a visitor sees: img src and the largest srcset candidate, picture sources, the
    // lazy-loading attributes, CSS url(), og:image, twitter:image, image_src, video posters and image
    // buttons.
    QList<ModernCandidate> pictures;
    // The targets of a and area links, for linked files and for the crawl.
    QStringList links;
};

ModernPage ReadModernPage(const QString &html, const QString &pageAddress);

// The address of the largest candidate of a srcset value: the widest by its "w" descriptor, else the
// densest by its "x" descriptor (a candidate without one counts as 1x). Empty for an empty set.
QString LargestSrcsetCandidate(const QString &srcset);

// The picture type of an answer's header ("jpeg" for "Content-Type: image/jpeg", "svg" for
// "image/svg+xml"); no value when the answer is no picture.
std::optional<QString> PictureTypeOfAnswer(const QString &header);
