#include "platform/httprequest.h"

#include <QStringList>

#include "core/constants.h"

QUrl RequestUrl(const QString &address)
{
    return WebUrl(QUrl(address.trimmed(), QUrl::TolerantMode));
}

QUrl WebUrl(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return QUrl();
    return url;
}

bool MayRedirect(const QUrl &from, const QUrl &to)
{
    return !WebUrl(to).isEmpty() && (from.scheme() != u"https" || to.scheme() == u"https");
}

QString UserAgentText()
{
    return QStringLiteral("%1/%2.%3.%4")
        .arg(QLatin1String(Product::Name))
        .arg(Product::VersionMajor)
        .arg(Product::VersionMinor)
        .arg(Product::VersionRevision);
}

QNetworkRequest MakeRequest(const QUrl &url, const QString &headerBlock)
{
    QNetworkRequest request(url);
    // The client's own redirect handling sometimes merges the headers of a redirect into those of the
    // final answer ("Content-Length: 0, 123"); the transfer follows redirects itself.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // One plain HTTP/1.1 connection per transfer is all the program needs.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgentText());
    // Bodies come as stored: Content-Length is then the file's size, a download gives the file's own
    // bytes, and the page cap counts what arrives. (The client's unpacking also fails on some long
    // compressed streams without ever ending the transfer.)
    request.setRawHeader("Accept-Encoding", "identity");
    const QStringList lines = headerBlock.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        request.setRawHeader(line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toUtf8());
    }
    return request;
}
