#include "platform/httpresponse.h"

#include <QNetworkReply>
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

int HttpStatus(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QUrl RedirectTarget(const QNetworkReply &reply)
{
    switch (HttpStatus(reply)) {
    case 301: case 302: case 303: case 307: case 308:
        break;
    default:
        return QUrl();
    }
    const QByteArray location = reply.rawHeader("Location").trimmed();
    if (location.isEmpty())
        return QUrl();
    return reply.url().resolved(QUrl(QString::fromUtf8(location), QUrl::TolerantMode));
}

QString ResponseHeaderText(const QNetworkReply &reply)
{
    // The client does not tell 1.0 from 1.1 and never speaks HTTP/2 here; callers read only the code.
    QString text = QStringLiteral("HTTP/1.1 %1 %2\r\n")
                       .arg(HttpStatus(reply))
                       .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    for (const auto &[name, value] : reply.rawHeaderPairs()) {
        // Repeated Set-Cookie headers come joined by "\n"; each stays a line of its own.
        for (const QByteArray &part : value.split('\n'))
            text += QString::fromLatin1(name) + QLatin1String(": ") + QString::fromLatin1(part) + QLatin1String("\r\n");
    }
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
