/*
 * Reads what a server returns. ResponseHead keeps the raw status and header lines and finds
 * headers by name. Free functions parse Content-Range and Retry-After values, and turn a page body
 * into text by its declared charset, falling back to DecodeText.
 */
#include "platform/httpresponse.h"

#include <QStringDecoder>
#include <limits>

#include "core/textfile.h"
#include "platform/bodyend.h"

namespace {
QByteArray charsetOf(const QByteArray &contentType)
{
    // "text/html; Charset=\"ISO-8859-1\"" yields "iso-8859-1": the quotes are removed and the text
    // lowercased, so webCharset can compare it with its lowercase labels.
    for (const QByteArray &param : contentType.split(';')) {
        const QByteArray p = param.trimmed();
        if (p.toLower().startsWith("charset="))
            return p.mid(8).trimmed().replace('"', "").replace('\'', "").toLower();
    }
    return QByteArray();
}

// Servers label Windows-1252 pages as Latin-1 or ASCII; browsers read all of them as Windows-1252.
QByteArray webCharset(const QByteArray &label)
{
    static const QByteArrayList latin1Labels = {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1",
                                                "us-ascii", "ascii", "cp819", "ibm819"};
    return latin1Labels.contains(label) ? QByteArray("windows-1252") : label;
}
} // namespace

// The second space-separated field of the first line; a missing or non-numeric field makes toInt
// give 0.
int ResponseHead::status() const
{
    // "HTTP/1.1 200 OK", "HTTP/2 200"
    return m_lines.isEmpty() ? 0 : m_lines.first().split(' ').value(1).toInt();
}

const QByteArray *ResponseHead::find(const char *name) const
{
    // The colon is part of the prefix, so "ETag" never matches a line starting "ETagX:". Index 0,
    // the status line, is skipped.
    const QByteArray prefix = QByteArray(name).toLower() + ':';
    for (qsizetype i = 1; i < m_lines.size(); ++i)
        if (m_lines[i].toLower().startsWith(prefix))
            return &m_lines[i];
    return nullptr;
}

bool ResponseHead::has(const char *name) const
{
    return find(name) != nullptr;
}

QByteArray ResponseHead::value(const char *name) const
{
    const QByteArray *line = find(name);
    // Trimming also removes the line's trailing "\r\n".
    return line ? line->mid(line->indexOf(':') + 1).trimmed() : QByteArray();
}

QString ResponseHead::text() const
{
    // Kept with every page a scan reads: made to its size, without room to grow.
    qsizetype size = 0;
    for (const QByteArray &line : m_lines)
        size += line.size();
    QString text;
    text.reserve(size);
    for (const QByteArray &line : m_lines)
        text += QLatin1String(line);
    return text;
}

ResponseHead ResponseHead::fromText(const QString &text)
{
    QList<QByteArray> lines;
    // Empty parts, among them the blank line that ends a head, are dropped. Each line gets its
    // "\r\n" back, so the lines take the form the constructor expects.
    for (const QString &line : text.split(QLatin1String("\r\n"), Qt::SkipEmptyParts))
        lines.append(line.toLatin1() + "\r\n");
    return ResponseHead(lines);
}

std::optional<ContentRange> ContentRangeValue(const QByteArray &value)
{
    const QByteArray v = value.trimmed();
    if (!v.startsWith("bytes "))
        return std::nullopt;
    const QList<QByteArray> spanAndLength = v.mid(6).trimmed().split('/');
    const QList<QByteArray> span = spanAndLength.value(0).split('-');
    if (spanAndLength.size() != 2 || span.size() != 2)
        return std::nullopt;
    const std::optional<qint64> first = ContentLengthValue(span[0]), last = ContentLengthValue(span[1]);
    const bool completeUnknown = spanAndLength[1].trimmed() == "*";
    const std::optional<qint64> complete = completeUnknown ? std::nullopt : ContentLengthValue(spanAndLength[1]);
    if (!first || !last || *last < *first || (!completeUnknown && (!complete || *first >= *complete)))
        return std::nullopt;
    // Some servers write the last byte asked for, beyond the file's end: the file ends first.
    return ContentRange{*first, complete ? std::min(*last, *complete - 1) : *last, complete};
}

std::optional<qint64> RetryAfterMs(const QByteArray &value, const QDateTime &now)
{
    const QByteArray v = value.trimmed();
    // A number of seconds above max/1000 would overflow when multiplied, so it gives the largest
    // qint64 instead.
    if (const std::optional<qint64> seconds = ContentLengthValue(v))
        return *seconds > std::numeric_limits<qint64>::max() / 1000 ? std::numeric_limits<qint64>::max() : *seconds * 1000;
    // The three forms of an HTTP date; the two older ones only from old servers.
    const QString text = QString::fromLatin1(v).simplified();
    // simplified() collapses the double space that the third form puts before a one-digit day, so
    // its "d" still matches.
    for (const char *format : {"ddd, dd MMM yyyy HH:mm:ss 'GMT'", "dddd, dd-MMM-yy HH:mm:ss 'GMT'", "ddd MMM d HH:mm:ss yyyy"}) {
        QDateTime date = QDateTime::fromString(text, QLatin1String(format));
        if (!date.isValid())
            continue;
        // The fields are parsed as local time and then relabelled as UTC, the zone of HTTP dates,
        // without shifting them.
        date.setTimeSpec(Qt::UTC);
        // A date already past gives 0, never a negative wait.
        return std::max<qint64>(0, now.msecsTo(date));
    }
    return std::nullopt;
}

QString DecodePage(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    // An unknown charset name gives an invalid decoder and falls through to DecodeText, as a
    // missing one does.
    if (!charset.isEmpty()) {
        QStringDecoder decoder(webCharset(charset).constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return DecodeText(body);
}
