/*
 * Fetches the site's three update files and judges them against the running version.
 * ReadUpdateOffer refuses an untrusted site. It then reads each file in turn on the same transfer
 * through readSmallFile, which bounds both size and time and cancels the transfer after each read.
 * CheckOffer and UpdateCheckText then turn the version text into an outcome and its window text.
 */
#include "tools/updatecheck.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include "core/constants.h"
#include "core/eventwait.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "platform/httptransfer.h"

namespace {
constexpr int FailedText = 168;
constexpr int CurrentText = 167;
constexpr int OfferedText = 165;

// The most each update file may hold; a larger one is no update file.
constexpr qsizetype VersionMaxBytes = 64;
constexpr qsizetype AddressMaxBytes = 4096;
constexpr qsizetype ChecksumMaxBytes = 128;

// The body of a small file as text, without surrounding blanks and line breaks; empty when the
// request failed, answered with an error, held more than maxBytes or did not end in time.
QString readSmallFile(HttpTransfer &inet, const QString &address, qsizetype maxBytes)
{
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &inet, &HttpTransfer::Cancel);
    limit.start(Limits::ResponseWaitMs);
    inet.Execute(address);
    WaitFor([&] { return !inet.StillExecuting(); }, Limits::ResponseWaitMs);
    QByteArray body;
    // Each request asks for at most one byte beyond what is still allowed, so an oversized body
    // stops at maxBytes + 1 bytes: with maxBytes 64, a 70-byte body stops at 65 and is refused.
    for (QByteArray chunk = inet.GetChunk(int(maxBytes + 1)); !chunk.isEmpty() && body.size() <= maxBytes;
         chunk = inet.GetChunk(int(maxBytes + 1 - body.size())))
        body += chunk;
    const bool whole = body.size() <= maxBytes && !inet.failed();
    inet.Cancel();
    return whole ? QString::fromUtf8(body).trimmed() : QString();
}

QString readFile(HttpTransfer &inet, const char *path, qsizetype maxBytes)
{
    return readSmallFile(inet, UpdateSiteAddress() + QLatin1String(path), maxBytes);
}

QString checksumOf(const QString &text)
{
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return sha256.match(text).hasMatch() ? text.toLower() : QString();
}
} // namespace

QString UpdateSiteAddress()
{
    QString site = Key::UpdateSite.value().trimmed();
    // A setting ending in "//" loses both slashes, so readFile can append paths that begin with
    // "/".
    while (site.endsWith(u'/'))
        site.chop(1);
    return site;
}

QString RunningVersion()
{
    // There are always three parts, so a revision of 0 still gives a form such as "3.2.0"; the
    // site's version file must match this text exactly to count as current.
    return QStringLiteral("%1.%2.%3")
        .arg(Product::VersionMajor)
        .arg(Product::VersionMinor)
        .arg(Product::VersionRevision);
}

bool IsTrustedUpdateSite(const QString &site)
{
    const QUrl url(site, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // QHostAddress parses only literal addresses, so a plain-http host given by name, such as
    // localhost, yields a null address and is refused.
    const QHostAddress host(url.host());
    return url.scheme() == QLatin1String("http") && !host.isNull() && host.isLoopback();
}

UpdateOffer ReadUpdateOffer(HttpTransfer &inet)
{
    UpdateOffer offer;
    if (!IsTrustedUpdateSite(UpdateSiteAddress()))
        return offer;
    offer.version = readFile(inet, "/version.dat", VersionMaxBytes);
    offer.installerUrl = readFile(inet, "/version_url.dat", AddressMaxBytes);
    offer.sha256 = checksumOf(readFile(inet, "/version_sha256.dat", ChecksumMaxBytes));
    return offer;
}

UpdateCheck CheckOffer(const UpdateOffer &offer)
{
    // An untrusted site or a failed read of the version file leaves the version empty, and that
    // counts as a failed check.
    if (offer.version.isEmpty())
        return UpdateCheck::Failed;
    return offer.version == RunningVersion() ? UpdateCheck::Current : UpdateCheck::Offered;
}

QString UpdateCheckText(const UpdateOffer &offer)
{
    switch (CheckOffer(offer)) {
    case UpdateCheck::Failed:
        return WithNewlines(LangText(FailedText));
    case UpdateCheck::Current:
        return LangText(CurrentText).replace(QLatin1String("ACTVERSION"), offer.version);
    case UpdateCheck::Offered:
        break;
    }
    return WithNewlines(LangText(OfferedText))
        .replace(QLatin1String("USEDVERSION"), RunningVersion())
        .replace(QLatin1String("ACTVERSION"), offer.version);
}
