#include "tools/exchangesites.h"

#include <QSet>

#include "core/langtext.h"
#include "core/textrules.h"
#include "platform/httprequest.h"

namespace {
constexpr int FirstCategoryText = 58;

// The language text of each category number, from "01" to "15": the order in which names are compared.
constexpr int TextOfNumber[] = {62, 63, 66, 64, 60, 67, 68, 58, 61, 70, 71, 65, 72, 59, 69};

ExchangeSite siteOf(const QString &line)
{
    const QStringList fields = line.split(u'*');
    return {fields.value(0), fields.value(1)};
}

// The distinct non-empty addresses among the lines that can be drawn.
qsizetype distinctAddresses(const QStringList &candidates)
{
    QSet<QString> addresses;
    for (const QString &line : candidates)
        if (const QString address = siteOf(line).address; !address.isEmpty())
            addresses.insert(address);
    return addresses.size();
}

bool listed(const QList<ExchangeSite> &sites, const QString &address)
{
    return std::any_of(sites.begin(), sites.end(), [&](const ExchangeSite &s) { return s.address == address; });
}
} // namespace

QStringList CategoryNames()
{
    QStringList names;
    for (int k = FirstCategoryText; k < FirstCategoryText + int(std::size(TextOfNumber)); ++k)
        names.append(LangText(k));
    return names;
}

QString GetCategoryNumber(const QString &category)
{
    for (int i = 0; i < int(std::size(TextOfNumber)); ++i)
        if (category == LangText(TextOfNumber[i]))
            return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    return QString();
}

namespace Exchange {
QString TrimAlphaNumeric(const QString &text)
{
    return KeepWordCharacters(text);
}
} // namespace Exchange

bool IsWebAddress(const QString &address)
{
    return !RequestUrl(address).isEmpty();
}

QList<ExchangeSite> DrawSites(const QString &body, const std::function<int(int)> &randomBelow)
{
    QStringList candidates = body.split(u'\n');
    const bool retry = candidates.size() > SitesPerDraw;
    // The text after the final line feed is never drawn.
    candidates.removeLast();
    const qsizetype available = distinctAddresses(candidates);
    QList<ExchangeSite> sites;
    for (int slot = 0; slot < SitesPerDraw && sites.size() < available; ++slot) {
        // A pick that is empty or already listed is void: a long list tries the slot again, a short
        // one leaves it empty.
        for (;;) {
            const ExchangeSite site = siteOf(candidates.at(randomBelow(int(candidates.size()))));
            if (!site.address.isEmpty() && !listed(sites, site.address)) {
                sites.append(site);
                break;
            }
            if (!retry)
                break;
        }
    }
    return sites;
}
