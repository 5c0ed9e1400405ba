/*
 * Answers the fake web from a copy of the page texts. Addresses that match the site's page pattern
 * get a page or a 404. Every other address gets one of a fixed set of probe answers, chosen from
 * the address.
 */
#include "fuzzsite.h"

#include <QRegularExpression>

namespace {
// Size probes: well formed, missing, absurd and unreadable lengths, and error statuses.
FakeAnswer fileAnswer(const QString &address)
{
    static const FakeAnswer kinds[] = {
        {200, "Content-Length: 1000\r\n", QByteArray(1000, 'f')},
        {200, "Content-Length: 5000000000000000000\r\n", {}},
        {200, "Content-Length: 1e300\r\n", {}},
        {200, "Content-Type: image/jpeg\r\n", "no length"},
        {404, "Content-Length: 9\r\n", "not found"},
        {404, {}, {}},
        {200, "Content-Length: -7\r\n", {}},
        {200, "Content-Length: 99999999999999999999999\r\n", {}},
    };
    // The same address gets the same kind within a run, because the choice is made by hash.
    return kinds[qHash(address) % std::size(kinds)];
}
} // namespace

FakeWeb FuzzSite(const QStringList &pages)
{
    return [pages](const QString &address) -> FakeAnswer {
        static const QRegularExpression page(QStringLiteral("^http://fuzz\\.test/(?:p(\\d{1,3})\\.htm)?$"));
        const QRegularExpressionMatch match = page.match(address);
        if (!match.hasMatch())
            return fileAnswer(address);
        const int i = match.captured(1).toInt();
        // Indices up to 999 can match, so those beyond the given pages answer 404.
        if (i >= pages.size())
            return {404, {}, {}};
        return {200, {}, pages.at(i).toUtf8()};
    };
}
