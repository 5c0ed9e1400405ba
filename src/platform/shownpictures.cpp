/*
 * Checks, encodes and decodes the pictures shown on a page as one line of compact JSON. Decoding
 * builds its list through ShownPictures::add, so a decoded list keeps the same bounds as one built
 * by the host. A reply that is too long or whose page fails the test is rejected whole, while a
 * single bad picture is only left out.
 */
#include "platform/shownpictures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <cmath>

#include "platform/windowinfo.h"

namespace {
bool isPictureAddress(const QString &address)
{
    // The cheap length test runs first, so an overlong address never reaches IsPlainAddress or
    // QUrl; only the http and https schemes pass.
    if (address.size() > ShownPictureLimits::MaxAddressLength || !IsPlainAddress(address))
        return false;
    const QString scheme = QUrl(address).scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int side(double value)
{
    // NaN, infinities, negatives, fractions and values over MaxSide all become 0, the unknown
    // side: 640.0 gives 640, while 640.5 and -1 give 0.
    const bool whole = std::isfinite(value) && value >= 0 && value <= ShownPictureLimits::MaxSide &&
                       value == std::floor(value);
    return whole ? int(value) : 0;
}
} // namespace

bool ShownPictures::add(const QString &address, double width, double height)
{
    if (pictures.size() >= ShownPictureLimits::MaxCount || !isPictureAddress(address))
        return false;
    pictures.append({address, side(width), side(height)});
    return true;
}

QByteArray EncodeShownPictures(const ShownPictures &shown)
{
    QJsonArray pictures;
    for (const ShownPicture &p : shown.pictures)
        pictures.append(QJsonArray{p.address, p.width, p.height});
    const QJsonObject object{{QStringLiteral("page"), shown.page}, {QStringLiteral("pictures"), pictures}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<ShownPictures> DecodeShownPictures(const QByteArray &line)
{
    if (line.size() > ShownPictureLimits::MaxReplyBytes)
        return std::nullopt;
    // Malformed JSON or a top level that is no object yields an empty object, whose missing page
    // then fails the string test below.
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    const QJsonValue page = object.value(QLatin1String("page"));
    if (!page.isString() || !IsPlainAddress(page.toString()))
        return std::nullopt;
    ShownPictures shown{page.toString(), {}};
    const QJsonArray pictures = object.value(QLatin1String("pictures")).toArray();
    for (const QJsonValue &v : pictures) {
        if (shown.pictures.size() >= ShownPictureLimits::MaxCount)
            break;
        const QJsonArray p = v.toArray();
        // A missing or non-numeric side defaults to -1, which side() turns into 0; an entry that
        // is no array gives an empty address, which add refuses.
        shown.add(p.at(0).toString(), p.at(1).toDouble(-1), p.at(2).toDouble(-1));
    }
    return shown;
}
