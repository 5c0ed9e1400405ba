// The site exchange's list file and its draw: the first twelve bytes are the random source (six
// numbers of 16 bits, any sign, outside the range too), the rest the list file. A draw takes at most
// one number per slot, gives at most six sites with distinct addresses, each a whole line of the
// file before its last line feed; the drawn sites, written as the server stores a submission, are
// read back unchanged; and an address the window would take is a plain one.
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/windowinfo.h"
#include "support/fuzzenv.h"
#include "tools/exchangesites.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}

constexpr int RandomBytes = 2 * SitesPerDraw;

// The lines a draw may give: those ended by a line feed.
QStringList drawableLines(const QString &body)
{
    QStringList lines = body.split(u'\n');
    lines.removeLast();
    return lines;
}

// The site as its line holds it: the address alone, or the address, "*", the description and
// either the end or another "*".
bool holdsSite(const QString &line, const ExchangeSite &site)
{
    if (line == site.address)
        return site.description.isEmpty();
    const QString fields = site.address + u'*' + site.description;
    return line.startsWith(fields) && (line.size() == fields.size() || line.at(fields.size()) == u'*');
}

void checkDraw(const QList<ExchangeSite> &sites, const QString &body)
{
    require(sites.size() <= SitesPerDraw);
    const QStringList lines = drawableLines(body);
    for (qsizetype i = 0; i < sites.size(); ++i) {
        const ExchangeSite &site = sites.at(i);
        require(!site.address.isEmpty());
        for (qsizetype j = 0; j < i; ++j)
            require(sites.at(j).address != site.address);
        require(std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return holdsSite(line, site); }));
        if (IsWebAddress(site.address))
            require(IsPlainAddress(site.address));
    }
}

// Written one to a line as the server stores a submission, and drawn with a source that names each
// line in turn, the sites come back, in some order.
void checkWrittenBack(const QList<ExchangeSite> &sites)
{
    QString file;
    for (const ExchangeSite &site : sites)
        file += site.address + u'*' + site.description + QLatin1String("***\n");
    int next = 0;
    const QList<ExchangeSite> again = DrawSites(file, [&next](int) { return next++; });
    const auto order = [](const ExchangeSite &a, const ExchangeSite &b) {
        return a.address < b.address;
    };
    QList<ExchangeSite> before = sites, after = again;
    std::sort(before.begin(), before.end(), order);
    std::sort(after.begin(), after.end(), order);
    require(before.size() == after.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        require(before.at(i).address == after.at(i).address && before.at(i).description == after.at(i).description);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzEnvironment();
    if (size < RandomBytes)
        return 0;
    const QString body =
        QString::fromUtf8(reinterpret_cast<const char *>(data) + RandomBytes, qsizetype(size) - RandomBytes);
    int calls = 0;
    const auto randomBelow = [&](int n) {
        require(n > 0);
        const int i = calls++ % SitesPerDraw;
        const qint64 number = qFromLittleEndian<qint16>(data + 2 * i) * qint64(data[0] & 1 ? 1 : n);
        return int(std::clamp<qint64>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    const QList<ExchangeSite> sites = DrawSites(body, randomBelow);
    require(calls <= SitesPerDraw);
    checkDraw(sites, body);
    checkWrittenBack(sites);
    return 0;
}
