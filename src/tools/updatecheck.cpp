#include "tools/updatecheck.h"

#include <QRegularExpression>

#include "core/constants.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "platform/httptransfer.h"

namespace {
constexpr int FailedText = 168;
constexpr int CurrentText = 167;
constexpr int OfferedText = 165;

QString readFile(HttpTransfer &inet, const char *path)
{
    return inet.OpenURL(UpdateSiteAddress() + QLatin1String(path)).trimmed();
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
    while (site.endsWith(u'/'))
        site.chop(1);
    return site;
}

QString RunningVersion()
{
    return QStringLiteral("%1.%2.%3")
        .arg(Product::VersionMajor)
        .arg(Product::VersionMinor)
        .arg(Product::VersionRevision);
}

UpdateOffer ReadUpdateOffer(HttpTransfer &inet)
{
    UpdateOffer offer;
    offer.version = readFile(inet, "/version.dat");
    offer.installerUrl = readFile(inet, "/version_url.dat");
    offer.sha256 = checksumOf(readFile(inet, "/version_sha256.dat"));
    return offer;
}

UpdateCheck CheckOffer(const UpdateOffer &offer)
{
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
