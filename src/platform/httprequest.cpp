/*
 * Builds and checks what the transfer component sends: addresses held to http or https with a
 * host, the redirect rule, header blocks and lines, and the user agent text.
 */
#include "platform/httprequest.h"

#include <QHostAddress>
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

QString FileRequestHeaders(const QString &page)
{
    return QLatin1String("Accept: */*\r\nReferer: ") + page + QLatin1String("\r\n\r\n");
}

QString RangeHeader(qint64 first, std::optional<qint64> last)
{
    // First 100 without a last gives "Range: bytes=100-"; with last 199 it gives "Range:
    // bytes=100-199".
    return QStringLiteral("Range: bytes=%1-%2\r\n").arg(first).arg(last ? QString::number(*last) : QString());
}

QList<QByteArray> RequestHeaderLines(const QString &headerBlock)
{
    QList<QByteArray> lines;
    for (const QString &line : headerBlock.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Trimming drops the "\r" left by splitting on "\n". Blank lines and lines starting with a
        // colon give colon <= 0 and are skipped. Only the first colon splits, so a value may
        // itself contain colons.
        if (colon <= 0)
            continue;
        lines.append(line.left(colon).trimmed().toLatin1() + ": " + line.mid(colon + 1).trimmed().toUtf8());
    }
    return lines;
}

bool IsLoopbackAddress(const QUrl &url)
{
    const QString host = url.host();
    const QHostAddress address(host);
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || address.isLoopback();
}
