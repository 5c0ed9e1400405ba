#include "tools/exchangesites.h"

#include <QStringView>
#include <algorithm>

#include "core/langtext.h"
#include "core/textrules.h"
#include "platform/httprequest.h"
#include "platform/windowinfo.h"

namespace {
constexpr int FirstCategoryText = 58;

// The language text of each category number, from "01" to "15": the order in which names are compared.
constexpr int TextOfNumber[] = {62, 63, 66, 64, 60, 67, 68, 58, 61, 70, 71, 65, 72, 59, 69};

ExchangeSite siteOf(QStringView line)
{
    const qsizetype star = line.indexOf(u'*');
    if (star < 0)
        return {line.toString(), QString()};
    const qsizetype next = line.indexOf(u'*', star + 1);
    return {line.left(star).toString(), line.mid(star + 1, next < 0 ? -1 : next - star - 1).toString()};
}

bool listed(const QList<ExchangeSite> &sites, const QString &address)
{
    return std::any_of(sites.begin(), sites.end(), [&](const ExchangeSite &s) { return s.address == address; });
}

// A number from the random source, kept within 0 to n - 1 whatever the source returns.
int pick(const std::function<int(int)> &randomBelow, qsizetype n)
{
    return std::clamp(randomBelow(int(n)), 0, int(n) - 1);
}

// Six pieces or fewer: one pick per slot; a pick that is empty or already listed leaves its slot
// empty.
QList<ExchangeSite> drawFromFew(const QList<QStringView> &candidates, const std::function<int(int)> &randomBelow)
{
    QList<ExchangeSite> sites;
    for (int slot = 0; slot < SitesPerDraw && !candidates.isEmpty(); ++slot) {
        const ExchangeSite site = siteOf(candidates.at(pick(randomBelow, candidates.size())));
        if (!site.address.isEmpty() && !listed(sites, site.address))
            sites.append(site);
    }
    return sites;
}

// More pieces: a void pick tries its slot again until the slot gets a new address. Picking among
// the lines whose address is not yet listed gives each of them the same chance as those retries
// would, with one pick per slot: the draw takes time in proportion to the list, whatever the
// random source returns.
QList<ExchangeSite> drawFromMany(const QList<QStringView> &candidates, const std::function<int(int)> &randomBelow)
{
    QList<ExchangeSite> open;
    for (const QStringView line : candidates)
        if (ExchangeSite site = siteOf(line); !site.address.isEmpty())
            open.append(std::move(site));
    QList<ExchangeSite> sites;
    while (sites.size() < SitesPerDraw && !open.isEmpty()) {
        sites.append(open.at(pick(randomBelow, open.size())));
        open.removeIf([&](const ExchangeSite &s) { return s.address == sites.constLast().address; });
    }
    return sites;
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
    // The address goes into the address box as listed, where a control character would break it.
    return IsPlainAddress(address) && !RequestUrl(address).isEmpty();
}

QList<ExchangeSite> DrawSites(const QString &body, const std::function<int(int)> &randomBelow)
{
    if (body.size() > MaxSiteListLength)
        return {};
    QList<QStringView> candidates = QStringView(body).split(u'\n');
    const bool retry = candidates.size() > SitesPerDraw;
    // The text after the final line feed is never drawn.
    candidates.removeLast();
    return retry ? drawFromMany(candidates, randomBelow) : drawFromFew(candidates, randomBelow);
}
