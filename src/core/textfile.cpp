/*
 * Decodes text by byte-order mark, else as UTF-8, else as Windows-1252, either all at once
 * (DecodeText, ReadTextFile) or block by block through TextLineReader. TextLineReader::open picks
 * the decoder. Without a mark it reads the whole file once to test whether it is valid UTF-8, then
 * rewinds, so such a file is read twice. readLine then pulls blocks through readBlock as it needs
 * them, keeping decoded text in m_text, with m_pos at the next line and m_scan past the part known
 * to hold no line end.
 */
#include "core/textfile.h"

#include <QSaveFile>
#include <QVarLengthArray>
#include <algorithm>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes outside 0x80..0x9F keep their own value as code point.
        out.append(b >= 0x80 && b < 0xA0 ? QChar(Cp1252High[b - 0x80]) : QChar(char16_t(b)));
    }
    return out;
}

// The first line end at or after from, -1 when none.
qsizetype lineEnd(const QString &text, qsizetype from)
{
    const QChar *begin = text.constData();
    for (const QChar *c = begin + from, *end = begin + text.size(); c != end; ++c)
        if (*c == u'\n' || *c == u'\r')
            return c - begin;
    return -1;
}
} // namespace

QString DecodeText(const QByteArray &bytes)
{
    if (const auto marked = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*marked).decode(bytes);
    // Stateless, so a sequence cut off at the end is not kept back for a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp1252(bytes);
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // "\r\n" counts as one line end: "a\r\nb" gives "a", "b", while "a\n\nb" gives "a", "",
        // "b".
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Text ending in a line end gets no empty last line.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool ReadTextFile(const QString &path, QString *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = DecodeText(file.readAll());
    return true;
}

bool WriteTextFileAtomically(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    // The target is replaced only at commit; until then the old file stays as it was.
    return file.commit();
}

bool TextLineReader::open(const QString &path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    // peek reads the first four bytes without moving the position.
    if (const auto marked = QStringConverter::encodingForData(m_file.peek(4))) {
        m_decoder.emplace(*marked);
        return true;
    }
    // Two readings, so that progress counts the test pass as half the work.
    m_readings = 2;
    const bool utf8 = isUtf8Throughout();
    // A read error in the test pass, or a failed rewind, makes open fail.
    if (m_file.error() != QFileDevice::NoError || !m_file.seek(0))
        return false;
    // The finished test pass counts as one whole reading for progress.
    m_readBefore = m_file.size();
    if (utf8)
        m_decoder.emplace(QStringDecoder::Utf8);
    return true;
}

// Checked piece by piece, each ending after a line feed: no UTF-8 sequence spans a line feed, so
// the pieces are valid exactly when the whole file is.
bool TextLineReader::isUtf8Throughout()
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QVarLengthArray<QChar, 1> decoded;
    QByteArray rest;
    while (!m_file.atEnd()) {
        const QByteArray block = nextBytes();
        if (block.isEmpty())
            return false;
        rest += block;
        // Only bytes up to the last line feed are decoded; the rest waits for the next block, so a
        // sequence split at a block boundary is not taken for an error. With no line feed yet, cut
        // is 0 and everything waits. At the end all that remains is checked.
        const qsizetype cut = m_file.atEnd() ? rest.size() : rest.lastIndexOf('\n') + 1;
        // Only hasError matters; the decoded characters are thrown away.
        decoded.resize(utf8.requiredSpace(cut));
        utf8.appendToBuffer(decoded.data(), QByteArrayView(rest).first(cut));
        if (utf8.hasError())
            return false;
        rest.remove(0, cut);
        if (m_onBlockRead)
            m_onBlockRead();
    }
    return true;
}

// A block, or what is left of the file when that is less: reading sets aside room for all it asks.
QByteArray TextLineReader::nextBytes()
{
    const qint64 left = m_file.size() - m_file.pos();
    // At the end, or when no size is known, a full block is asked for.
    return m_file.read(left > 0 ? std::min(left, m_blockBytes) : m_blockBytes);
}

bool TextLineReader::readBlock()
{
    // Drops the text already handed out, which is why an earlier line view is valid only until the
    // next call.
    m_text.remove(0, m_pos);
    m_scan -= m_pos;
    m_pos = 0;
    const QByteArray block = nextBytes();
    if (block.isEmpty())
        return false;
    // The decoder keeps a sequence split between blocks and finishes it with the next one.
    m_text += m_decoder ? QString(m_decoder->decode(block)) : decodeCp1252(block);
    if (m_onBlockRead)
        m_onBlockRead();
    return true;
}

double TextLineReader::progress() const
{
    const qint64 total = m_file.size() * m_readings;
    // For a 100-byte file without a mark, 50 bytes into the second reading: (100 + 50) / 200 =
    // 0.75. An empty file reports 1.
    return total > 0 ? double(m_readBefore + m_file.pos()) / double(total) : 1.0;
}

bool TextLineReader::readLine(QStringView *line)
{
    for (;;) {
        const qsizetype end = lineEnd(m_text, m_scan);
        // A "\r" that ends what is decoded so far may still be followed by its "\n".
        if (end >= 0 && (end + 1 < m_text.size() || m_text.at(end) == u'\n' || m_atEnd)) {
            *line = QStringView(m_text).sliced(m_pos, end - m_pos);
            // Also skips the "\n" of a "\r\n"; the check above made sure it is already decoded
            // unless the file has ended.
            m_pos = end + 1;
            if (m_text.at(end) == u'\r' && m_pos < m_text.size() && m_text.at(m_pos) == u'\n')
                ++m_pos;
            m_scan = m_pos;
            return true;
        }
        // The next search resumes at a pending "\r" or at the end of the text, so no text is
        // scanned twice.
        m_scan = end >= 0 ? end : m_text.size();
        if (!m_atEnd && readBlock())
            continue;
        // Once no more can be read, a pending "\r" ends its line by itself on the next pass.
        m_atEnd = true;
        if (end >= 0)
            continue;
        // What is left without a line end is the last line; when nothing is left, there are no
        // more lines.
        if (m_pos == m_text.size())
            return false;
        *line = QStringView(m_text).sliced(m_pos);
        m_pos = m_scan = m_text.size();
        return true;
    }
}
