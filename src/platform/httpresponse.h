#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The head of a response as the server sent it: its status line and header lines.
class ResponseHead
{
public:
    // lines: the status line first, then the header lines, each ended by "\r\n".
    explicit ResponseHead(const QList<QByteArray> &lines) : m_lines(lines) {}
    // The head from its text as GetHeader gives it: lines ended by "\r\n".
    static ResponseHead fromText(const QString &text);

    // The status code, 0 when there is no status line.
    int status() const;
    bool has(const char *name) const;
    // The value of the first header line of that name (any case), trimmed; empty when there is none.
    QByteArray value(const char *name) const;
    // Every line as the server sent it, each ended by "\r\n".
    QString text() const;

private:
    const QByteArray *find(const char *name) const;
    QList<QByteArray> m_lines;
};

// A Content-Range value "bytes FIRST-LAST/COMPLETE" (COMPLETE may be "*"); none for anything else,
// a last byte before the first or a first byte beyond the complete length included. A last byte
// beyond the complete length is taken as the file's last.
struct ContentRange {
    qint64 first = 0;
    qint64 last = 0;
    std::optional<qint64> complete;
};
std::optional<ContentRange> ContentRangeValue(const QByteArray &value);

// How long a Retry-After value asks to wait, in milliseconds: a number of seconds, or an HTTP date
// (0 when it has passed); none for anything else.
std::optional<qint64> RetryAfterMs(const QByteArray &value, const QDateTime &now);

// A page body as text: by the charset of contentType when it names one this system knows, otherwise
// UTF-8, or Windows-1252 when the bytes are not valid UTF-8.
QString DecodePage(const QByteArray &body, const QByteArray &contentType);
