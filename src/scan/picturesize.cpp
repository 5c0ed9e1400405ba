#include "scan/picturesize.h"

#include <QByteArray>
#include <QList>
#include <climits>
#include <cmath>

namespace {
// The bytes of a header; every read past their end gives none.
class Bytes
{
public:
    explicit Bytes(QByteArrayView bytes) : m_bytes(bytes) {}

    qint64 size() const { return m_bytes.size(); }
    bool has(qint64 pos, qint64 count) const
    {
        return pos >= 0 && count >= 0 && pos <= size() && count <= size() - pos;
    }
    bool holds(qint64 pos, QByteArrayView text) const { return has(pos, text.size()) && at(pos, text.size()) == text; }
    QByteArrayView at(qint64 pos, qint64 count) const { return m_bytes.sliced(pos, count); }
    std::optional<quint32> big(qint64 pos, int count) const { return number(pos, count, false); }
    std::optional<quint32> little(qint64 pos, int count) const { return number(pos, count, true); }

private:
    std::optional<quint32> number(qint64 pos, int count, bool littleEndian) const
    {
        if (!has(pos, count))
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < count; ++i) {
            const quint32 byte = quint8(m_bytes[pos + (littleEndian ? count - 1 - i : i)]);
            value = value << 8 | byte;
        }
        return value;
    }

    QByteArrayView m_bytes;
};

std::optional<PictureSize> sized(std::optional<quint64> width, std::optional<quint64> height, bool quarterTurn = false)
{
    if (!width || !height || *width == 0 || *height == 0 || *width > INT_MAX || *height > INT_MAX)
        return std::nullopt;
    const PictureSize size{int(*width), int(*height)};
    return quarterTurn ? PictureSize{size.height, size.width} : size;
}

PictureHeader known(std::optional<PictureSize> size)
{
    return PictureHeader{size, std::nullopt, false};
}

// --- TIFF, and the EXIF block of a JPEG, which is a TIFF structure ---

// A tag of the first directory. read is false when the directory does not lie whole within the
// bytes; value holds the tag's number when it has one short or long number.
struct TagValue {
    bool read = false;
    std::optional<quint32> value;
};

TagValue firstDirectoryValue(const Bytes &tiff, quint16 wanted)
{
    const bool little = tiff.holds(0, QByteArrayView("II*\0", 4));
    if (!little && !tiff.holds(0, QByteArrayView("MM\0*", 4)))
        return {};
    const auto read = [&](qint64 pos, int count) {
        return little ? tiff.little(pos, count) : tiff.big(pos, count);
    };
    const std::optional<quint32> directory = read(4, 4);
    const std::optional<quint32> entries = directory ? read(*directory, 2) : std::nullopt;
    if (!entries || !tiff.has(qint64(*directory) + 2, 12 * qint64(*entries)))
        return {};
    for (quint32 i = 0; i < *entries; ++i) {
        const qint64 entry = qint64(*directory) + 2 + 12 * qint64(i);
        if (read(entry, 2) != wanted || read(entry + 4, 4) != 1u)
            continue;
        const quint32 type = *read(entry + 2, 2);
        // SHORT or LONG
        return {true, type == 3 ? read(entry + 8, 2) : type == 4 ? read(entry + 8, 4) : std::nullopt};
    }
    return {true, std::nullopt};
}

// Orientations 5 to 8 turn the picture by a quarter; none when the directory cannot be read whole.
std::optional<bool> turnedByQuarter(const Bytes &tiff)
{
    const TagValue orientation = firstDirectoryValue(tiff, 274);
    if (!orientation.read)
        return std::nullopt;
    return orientation.value >= 5u && orientation.value <= 8u;
}

PictureHeader readTiff(const Bytes &b)
{
    const std::optional<bool> turned = turnedByQuarter(b);
    if (!turned)
        return {};
    return known(sized(firstDirectoryValue(b, 256).value, firstDirectoryValue(b, 257).value, *turned));
}

// --- JPEG ---

bool isFrameHeader(quint32 marker)
{
    // SOF0 to SOF15 less DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool standsAlone(quint32 marker)
{
    return marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Walks the segments from pos, at offset in the file, to the frame header. Bytes that end before
// it give the place to read on from; a malformed segment or scan data before any frame gives nothing.
PictureHeader readJpeg(const Bytes &b, qint64 pos, qint64 offset, bool quarterTurn)
{
    const PictureHeader none;
    const auto readOnFrom = [&](qint64 at) {
        return PictureHeader{std::nullopt, offset + at, quarterTurn};
    };
    for (;;) {
        if (!b.has(pos, 2))
            return readOnFrom(pos);
        if (*b.big(pos, 1) != 0xFF)
            return none;
        if (*b.big(pos + 1, 1) == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        const quint32 marker = *b.big(pos + 1, 1);
        if (standsAlone(marker)) {
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA || marker == 0x00)
            return none;
        const std::optional<quint32> length = b.big(pos + 2, 2);
        if (!length)
            return readOnFrom(pos);
        if (*length < 2)
            return none;
        if (isFrameHeader(marker)) {
            if (!b.has(pos + 4, 5))
                return readOnFrom(pos);
            return known(sized(b.big(pos + 7, 2), b.big(pos + 5, 2), quarterTurn));
        }
        if (marker == 0xE1 && b.holds(pos + 4, QByteArrayView("Exif\0\0", 6))) {
            const qint64 start = pos + 10;
            const qint64 end = std::min(pos + 2 + qint64(*length), b.size());
            // An EXIF block that cannot be read turns nothing, as it turns nothing in a browser.
            quarterTurn = start < end && turnedByQuarter(Bytes(b.at(start, end - start))).value_or(false);
        }
        pos += 2 + qint64(*length);
    }
}

// --- PNG, GIF, BMP, WebP ---

PictureHeader readPng(const Bytes &b)
{
    if (!b.holds(12, "IHDR"))
        return {};
    return known(sized(b.big(16, 4), b.big(20, 4)));
}

PictureHeader readGif(const Bytes &b)
{
    return known(sized(b.little(6, 2), b.little(8, 2)));
}

PictureHeader readBmp(const Bytes &b)
{
    const std::optional<quint32> headerSize = b.little(14, 4);
    if (headerSize == 12u)
        return known(sized(b.little(18, 2), b.little(20, 2)));
    if (!headerSize || *headerSize < 40)
        return {};
    const std::optional<quint32> width = b.little(18, 4), height = b.little(22, 4);
    if (!width || !height)
        return {};
    // A negative height is a picture stored from the top row down.
    const qint64 rows = std::abs(qint64(qint32(*height)));
    return known(sized(qint32(*width) > 0 ? std::optional<quint64>(*width) : std::nullopt, quint64(rows)));
}

PictureHeader readWebp(const Bytes &b)
{
    if (b.holds(12, "VP8 ")) {
        if (!b.holds(23, "\x9d\x01\x2a"))
            return {};
        const std::optional<quint32> width = b.little(26, 2), height = b.little(28, 2);
        if (!width || !height)
            return {};
        return known(sized(*width & 0x3FFF, *height & 0x3FFF));
    }
    if (b.holds(12, "VP8L")) {
        const std::optional<quint32> bits = b.little(21, 4);
        if (!b.holds(20, "\x2f") || !bits)
            return {};
        return known(sized((*bits & 0x3FFF) + 1, (*bits >> 14 & 0x3FFF) + 1));
    }
    if (b.holds(12, "VP8X")) {
        const std::optional<quint32> width = b.little(24, 3), height = b.little(27, 3);
        if (!width || !height)
            return {};
        return known(sized(quint64(*width) + 1, quint64(*height) + 1));
    }
    return {};
}

// --- AVIF and HEIF: boxes of the ISO media file format ---

struct Box {
    QByteArrayView type;
    qint64 body;
    qint64 end;
    // The box reaches past the bytes given.
    bool cut = false;
};

// The boxes within [from, to) in order; a box that reaches past the bytes or its parent is cut at
// their end and is the last.
QList<Box> boxesIn(const Bytes &b, qint64 from, qint64 to)
{
    QList<Box> boxes;
    qint64 pos = from;
    while (b.has(pos, 8) && pos + 8 <= to) {
        // A box holds at least its 8 bytes of size and type.
        quint64 size = *b.big(pos, 4);
        qint64 body = pos + 8;
        if (size == 1) {
            const std::optional<quint32> high = b.big(pos + 8, 4), low = b.big(pos + 12, 4);
            if (!high || !low)
                break;
            size = quint64(*high) << 32 | *low;
            body = pos + 16;
        } else if (size == 0) {
            size = quint64(to - pos);
        }
        if (size < quint64(body - pos))
            break;
        const bool cut = size > quint64(to - pos);
        const qint64 end = cut ? to : pos + qint64(size);
        boxes.append(Box{b.at(pos + 4, 4), body, end, cut});
        pos = end;
    }
    return boxes;
}

// A box of the type that lies whole within its parent and the bytes; none otherwise.
std::optional<Box> findBox(const QList<Box> &boxes, QByteArrayView type)
{
    for (const Box &box : boxes)
        if (box.type == type)
            return box.cut ? std::nullopt : std::optional<Box>(box);
    return std::nullopt;
}

// The bytes up to the box's end: what is read of a box never comes from beyond it.
Bytes upTo(const Bytes &b, const Box &box)
{
    return Bytes(b.at(0, box.end));
}

bool isStillPictureBrand(QByteArrayView brand)
{
    for (const char *known : {"avif", "avis", "heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"})
        if (brand == QByteArrayView(known))
            return true;
    return false;
}

bool hasPictureBrand(const Bytes &b, const Box &ftyp)
{
    // The major brand, then the compatible brands after the minor version.
    for (qint64 pos = ftyp.body; b.has(pos, 4) && pos + 4 <= ftyp.end; pos += pos == ftyp.body ? 8 : 4)
        if (isStillPictureBrand(b.at(pos, 4)))
            return true;
    return false;
}

// The item properties of the file: the size and rotation of each, by its 1-based index in ipco.
struct ItemProperty {
    std::optional<PictureSize> size;
    bool quarterTurn = false;
};

QList<ItemProperty> itemProperties(const Bytes &file, const Box &ipco)
{
    QList<ItemProperty> properties;
    for (const Box &box : boxesIn(file, ipco.body, ipco.end)) {
        const Bytes b = upTo(file, box);
        ItemProperty property;
        if (box.type == QByteArrayView("ispe")) // a full box: version and flags first
            property.size = sized(b.big(box.body + 4, 4), b.big(box.body + 8, 4));
        else if (box.type == QByteArrayView("irot"))
            property.quarterTurn = (b.big(box.body, 1).value_or(0) & 1) == 1;
        properties.append(property);
    }
    return properties;
}

// The property indices that ipma gives the item.
QList<quint32> propertiesOf(const Bytes &file, const Box &ipma, quint32 item)
{
    const Bytes b = upTo(file, ipma);
    const quint32 version = b.big(ipma.body, 1).value_or(0);
    const bool wideIndices = (b.big(ipma.body + 3, 1).value_or(0) & 1) == 1;
    const std::optional<quint32> entries = b.big(ipma.body + 4, 4);
    qint64 pos = ipma.body + 8;
    const int idBytes = version < 1 ? 2 : 4;
    const int indexBytes = wideIndices ? 2 : 1;
    for (quint32 e = 0; entries && e < *entries && pos < ipma.end; ++e) {
        const std::optional<quint32> id = b.big(pos, idBytes), count = b.big(pos + idBytes, 1);
        if (!id || !count)
            break;
        pos += idBytes + 1;
        QList<quint32> indices;
        for (quint32 k = 0; k < *count; ++k, pos += indexBytes)
            if (const std::optional<quint32> index = b.big(pos, indexBytes))
                indices.append(*index & (wideIndices ? 0x7FFF : 0x7F));
        if (*id == item)
            return indices;
    }
    return {};
}

std::optional<quint32> primaryItem(const Bytes &file, const QList<Box> &metaBoxes)
{
    const std::optional<Box> pitm = findBox(metaBoxes, "pitm");
    if (!pitm)
        return std::nullopt;
    const Bytes b = upTo(file, *pitm);
    return b.big(pitm->body + 4, b.big(pitm->body, 1).value_or(0) == 0 ? 2 : 4);
}

// The primary item's size and rotation; without the tables that name it, the largest size given.
PictureHeader readIsoMedia(const Bytes &b)
{
    const QList<Box> top = boxesIn(b, 0, b.size());
    if (top.isEmpty() || top.first().type != QByteArrayView("ftyp") || !hasPictureBrand(b, top.first()))
        return {};
    // Without the whole of its tables the primary item cannot be told.
    const std::optional<Box> meta = findBox(top, "meta");
    const QList<Box> metaBoxes = meta ? boxesIn(b, meta->body + 4, meta->end) : QList<Box>();
    const std::optional<Box> iprp = findBox(metaBoxes, "iprp");
    const QList<Box> iprpBoxes = iprp ? boxesIn(b, iprp->body, iprp->end) : QList<Box>();
    const std::optional<Box> ipco = findBox(iprpBoxes, "ipco"), ipma = findBox(iprpBoxes, "ipma");
    if (!ipco)
        return {};
    const QList<ItemProperty> properties = itemProperties(b, *ipco);
    const std::optional<quint32> primary = primaryItem(b, metaBoxes);
    if (primary && ipma) {
        ItemProperty shown;
        for (quint32 index : propertiesOf(b, *ipma, *primary)) {
            if (index == 0 || index > quint32(properties.size()))
                continue;
            const ItemProperty &p = properties.at(index - 1);
            shown.size = p.size ? p.size : shown.size;
            shown.quarterTurn = shown.quarterTurn || p.quarterTurn;
        }
        if (shown.size)
            return known(sized(shown.size->width, shown.size->height, shown.quarterTurn));
    }
    std::optional<PictureSize> largest;
    for (const ItemProperty &p : properties)
        if (p.size && (!largest || qint64(p.size->width) * p.size->height > qint64(largest->width) * largest->height))
            largest = p.size;
    return known(largest);
}

// --- SVG ---

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

qsizetype skipSpace(QByteArrayView text, qsizetype pos)
{
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    return pos;
}

// Past the XML declaration, comments, processing instructions and the document type; -1 when the
// text ends within them.
qsizetype skipProlog(QByteArrayView text)
{
    qsizetype pos = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        pos = skipSpace(text, pos);
        const QByteArrayView rest = text.sliced(pos);
        qsizetype end = -1;
        if (rest.startsWith("<?"))
            end = text.indexOf("?>", pos) < 0 ? -1 : text.indexOf("?>", pos) + 2;
        else if (rest.startsWith("<!--"))
            end = text.indexOf("-->", pos) < 0 ? -1 : text.indexOf("-->", pos) + 3;
        else if (rest.startsWith("<!")) {
            // A document type may hold an internal subset in brackets, with ">" inside.
            const qsizetype bracket = text.indexOf('[', pos), close = text.indexOf('>', pos);
            const qsizetype subsetEnd = bracket >= 0 && bracket < close ? text.indexOf(']', bracket) : pos;
            end = subsetEnd < 0 || text.indexOf('>', subsetEnd) < 0 ? -1 : text.indexOf('>', subsetEnd) + 1;
        } else
            return pos;
        if (end < 0)
            return -1;
        pos = end;
    }
}

struct SvgAttributes {
    std::optional<QByteArray> width, height, viewBox;
};

// The attributes of the root element when it is <svg ...> and ends within the text.
std::optional<SvgAttributes> svgAttributes(QByteArrayView text)
{
    qsizetype pos = skipProlog(text);
    if (pos < 0 || !text.sliced(pos).startsWith("<svg") || pos + 4 >= text.size() ||
        !(isSpace(text[pos + 4]) || text[pos + 4] == '>' || text[pos + 4] == '/'))
        return std::nullopt;
    SvgAttributes found;
    pos += 4;
    for (;;) {
        pos = skipSpace(text, pos);
        if (pos >= text.size())
            return std::nullopt;
        if (text[pos] == '>' || text[pos] == '/')
            return found;
        const qsizetype nameStart = pos;
        while (pos < text.size() && text[pos] != '=' && !isSpace(text[pos]) && text[pos] != '>')
            ++pos;
        const QByteArrayView name = text.sliced(nameStart, pos - nameStart);
        pos = skipSpace(text, pos);
        if (pos >= text.size() || text[pos] != '=')
            return std::nullopt;
        pos = skipSpace(text, pos + 1);
        if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\''))
            return std::nullopt;
        const qsizetype valueEnd = text.indexOf(text[pos], pos + 1);
        if (valueEnd < 0)
            return std::nullopt;
        const QByteArray value = text.sliced(pos + 1, valueEnd - pos - 1).toByteArray().trimmed();
        if (name == QByteArrayView("width"))
            found.width = value;
        else if (name == QByteArrayView("height"))
            found.height = value;
        else if (name == QByteArrayView("viewBox"))
            found.viewBox = value;
        pos = valueEnd + 1;
    }
}

// A length in pixels ("120", "120px", "80.5"); none in any other unit or as a percentage.
std::optional<double> pixels(const QByteArray &value)
{
    const QByteArray number = value.endsWith("px") ? value.chopped(2) : value;
    bool ok = false;
    const double n = number.toDouble(&ok);
    return ok && std::isfinite(n) && n > 0 && n < INT_MAX ? std::optional<double>(n) : std::nullopt;
}

std::optional<quint64> rounded(std::optional<double> n)
{
    return n ? std::optional<quint64>(quint64(std::max(1.0, std::round(*n)))) : std::nullopt;
}

PictureHeader readSvg(QByteArrayView head)
{
    const std::optional<SvgAttributes> svg = svgAttributes(head);
    if (!svg)
        return {};
    std::optional<double> boxWidth, boxHeight;
    if (svg->viewBox) {
        const QList<QByteArray> parts = QByteArray(*svg->viewBox).replace(',', ' ').simplified().split(' ');
        if (parts.size() == 4) {
            boxWidth = pixels(parts[2]);
            boxHeight = pixels(parts[3]);
        }
    }
    const std::optional<double> width = svg->width ? pixels(*svg->width) : std::nullopt;
    const std::optional<double> height = svg->height ? pixels(*svg->height) : std::nullopt;
    if (svg->width && svg->height)
        return known(sized(rounded(width), rounded(height)));
    if (!boxWidth || !boxHeight)
        return {};
    // One side given: the other follows the view box's proportions.
    if (svg->width)
        return known(sized(rounded(width), rounded(width ? std::optional(*width * *boxHeight / *boxWidth) : width)));
    if (svg->height)
        return known(
            sized(rounded(height ? std::optional(*height * *boxWidth / *boxHeight) : height), rounded(height)));
    return known(sized(rounded(boxWidth), rounded(boxHeight)));
}
} // namespace

PictureHeader ReadPictureHeader(QByteArrayView head)
{
    const Bytes b(head);
    if (b.holds(0, "\xFF\xD8"))
        return readJpeg(b, 0, 0, false);
    if (b.holds(0, "\x89PNG\r\n\x1A\n"))
        return readPng(b);
    if (b.holds(0, "GIF87a") || b.holds(0, "GIF89a"))
        return readGif(b);
    if (b.holds(0, "BM"))
        return readBmp(b);
    if (b.holds(0, "RIFF") && b.holds(8, "WEBP"))
        return readWebp(b);
    if (b.holds(0, QByteArrayView("II*\0", 4)) || b.holds(0, QByteArrayView("MM\0*", 4)))
        return readTiff(b);
    if (b.holds(4, "ftyp"))
        return readIsoMedia(b);
    return readSvg(head);
}

PictureHeader ReadJpegSegments(QByteArrayView bytes, qint64 at, bool quarterTurn)
{
    return readJpeg(Bytes(bytes), 0, at, quarterTurn);
}
