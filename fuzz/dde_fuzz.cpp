// What the browsers' helpers send. The first byte chooses:
// - a reply to the address request, decoded as the client decodes it: an address that comes out is
//   plain and has no quote, and the reply the host writes for it reads back as the same page;
// - a reply of shown pictures: what comes out keeps the bounds, and written again reads back the same;
// - the browser's bytes to the native messaging host, cut into pieces where the input says: the
//   messages are the same however the bytes are cut, and what waits is never more than one message;
// - messages made from the input, framed as the host frames them, some behind a frame too long to
//   take: exactly the messages that fit come out.
#include <QJsonArray>
#include <QJsonObject>
#include <cstdlib>

#include "core/textfile.h"
#include "nativeframes.h"
#include "platform/shownpictures.h"
#include "platform/windowinfo.h"
#include "support/fuzzenv.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

void checkWindowInfo(const QByteArray &bytes)
{
    const auto info = ParseWindowInfo(DecodeText(bytes));
    if (!info)
        return;
    require(IsPlainAddress(info->address) && !info->address.contains(u'"') && !info->title.contains(u'"'));
    const auto line = FormatWindowInfo(info->address, info->title);
    if (!line)
        return;
    const auto again = ParseWindowInfo(DecodeText(*line));
    require(again && again->address == info->address);
    require(again->title.size() == std::min(info->title.size(), WindowInfoLimits::MaxTitleLength));
    require(std::none_of(again->title.begin(), again->title.end(), isControl));
}

bool sameShown(const ShownPictures &a, const ShownPictures &b)
{
    if (a.page != b.page || a.pictures.size() != b.pictures.size())
        return false;
    for (qsizetype i = 0; i < a.pictures.size(); ++i) {
        const ShownPicture &p = a.pictures.at(i), &q = b.pictures.at(i);
        if (p.address != q.address || p.width != q.width || p.height != q.height)
            return false;
    }
    return true;
}

void checkShownPictures(const QByteArray &bytes)
{
    const auto shown = DecodeShownPictures(bytes);
    if (!shown)
        return;
    require(IsPlainAddress(shown->page) && shown->pictures.size() <= ShownPictureLimits::MaxCount);
    for (const ShownPicture &p : shown->pictures) {
        require(IsPlainAddress(p.address) && p.address.size() <= ShownPictureLimits::MaxAddressLength);
        require((p.address.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
                 p.address.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)));
        require(p.width >= 0 && p.width <= ShownPictureLimits::MaxSide && p.height >= 0 &&
                p.height <= ShownPictureLimits::MaxSide);
    }
    const auto again = DecodeShownPictures(EncodeShownPictures(*shown));
    require(again && sameShown(*again, *shown));
}

// Feeds bytes in pieces whose sizes the switches give, checking what waits after each. At most a few
// hundred pieces: a frame too long to take would otherwise arrive a byte at a time.
QList<QJsonObject> readInPieces(const QByteArray &bytes, const QByteArray &cuts)
{
    NativeFrames::Reader reader;
    QList<QJsonObject> messages;
    const qsizetype least = bytes.size() / 256;
    qsizetype at = 0;
    for (qsizetype i = 0; at < bytes.size(); ++i) {
        const qsizetype piece =
            cuts.isEmpty() ? bytes.size() : std::max<qsizetype>(least, 1 + quint8(cuts.at(i % cuts.size())) * 7);
        messages += reader.take(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        at += piece;
        require(reader.buffered() < NativeFrames::LengthBytes + qsizetype(NativeFrames::MaxMessageBytes));
    }
    return messages;
}

void checkFraming(const QByteArray &bytes)
{
    const qsizetype cutBytes = std::min<qsizetype>(8, bytes.size());
    const QByteArray cuts = bytes.first(cutBytes), stream = bytes.sliced(cutBytes);
    require(readInPieces(stream, cuts) == readInPieces(stream, {}));
}

// Frames of messages made from the texts; a text starting with "!" gives a frame too long to take,
// sent whole (once per input, for speed), or "!!" one whose length alone is sent, which swallows
// everything after it.
void checkMessages(const QStringList &texts)
{
    QByteArray stream;
    QList<QJsonObject> expected;
    bool longSent = false;
    for (const QString &text : texts) {
        if (text.startsWith(u'!') && !longSent) {
            const quint32 length = NativeFrames::MaxMessageBytes + 1 + quint32(text.size());
            stream += QByteArray(reinterpret_cast<const char *>(&length), NativeFrames::LengthBytes);
            if (text.startsWith(QLatin1String("!!")))
                break;
            stream += QByteArray(qsizetype(length), '{');
            longSent = true;
            continue;
        }
        const QJsonObject message{{QStringLiteral("type"), QStringLiteral("activeTab")},
                                  {QStringLiteral("url"), text},
                                  {QStringLiteral("id"), double(expected.size())},
                                  {QStringLiteral("pictures"), QJsonArray{text, 1, 2}}};
        stream += NativeFrames::frame(message);
        expected.append(message);
    }
    require(readInPieces(stream, texts.first().toUtf8().left(8)) == expected);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzEnvironment();
    FuzzInput input(data, size);
    const quint8 mode = input.byte() % 4;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, size > 0 ? qsizetype(size - 1) : 0);
    switch (mode) {
    case 0:
        checkWindowInfo(rest);
        break;
    case 1:
        checkShownPictures(rest);
        break;
    case 2:
        checkFraming(rest);
        break;
    default:
        checkMessages(input.texts());
        break;
    }
    return 0;
}
