#include "platform/httpresponse.h"

#include <QStringDecoder>

#include "core/textfile.h"

namespace {
QByteArray charsetOf(const QByteArray &contentType)
{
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

int ResponseHead::status() const
{
    // "HTTP/1.1 200 OK", "HTTP/2 200"
    return m_lines.isEmpty() ? 0 : m_lines.first().split(' ').value(1).toInt();
}

const QByteArray *ResponseHead::find(const char *name) const
{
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
    return line ? line->mid(line->indexOf(':') + 1).trimmed() : QByteArray();
}

QString ResponseHead::text() const
{
    QString text;
    for (const QByteArray &line : m_lines)
        text += QString::fromLatin1(line);
    return text;
}

QString DecodePage(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(webCharset(charset).constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return DecodeText(body);
}
