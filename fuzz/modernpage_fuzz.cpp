// The modern page reader on any page, at one of a few page addresses its length picks (so that
// saved pages serve as they are). Every
// address it gives is an absolute http or https address without fragment, control character,
// blank or "*", each once in its list; and a page made of nothing but the addresses it found (as
// picture tags and links) reads back as the same lists.
#include <QSet>
#include <cstdlib>

#include "platform/windowinfo.h"
#include "scan/modernpage.h"
#include "support/fuzzenv.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}

constexpr const char *PageAddresses[] = {"http://fuzz.test/a/b/page.htm", "https://fuzz.test/",
                                         "http://fuzz.test:8080/a?q=1#f", "http://[::1]/x/",
                                         "https://user@f\xC3\xBCzz.test/%7Ea/"};

void checkAddresses(const QStringList &addresses)
{
    QSet<QString> seen;
    for (const QString &a : addresses) {
        require(a.startsWith(QLatin1String("http://")) || a.startsWith(QLatin1String("https://")));
        require(IsPlainAddress(a) && !a.contains(u' ') && !a.contains(u'#') && !a.contains(u'*'));
        require(!seen.contains(a));
        seen.insert(a);
    }
}

QStringList pictureAddresses(const ModernPage &page)
{
    QStringList addresses;
    for (const ModernCandidate &c : page.pictures)
        addresses.append(c.address);
    return addresses;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzEnvironment();
    const QString address = QString::fromUtf8(PageAddresses[size % std::size(PageAddresses)]);
    const QByteArray html(reinterpret_cast<const char *>(data), qsizetype(size));
    const ModernPage page = ReadModernPage(QString::fromUtf8(html), address);
    const QStringList pictures = pictureAddresses(page);
    checkAddresses(pictures);
    checkAddresses(page.links);

    QString again;
    for (const QString &a : pictures)
        again += QLatin1String("<img src=\"") + a.toHtmlEscaped() + QLatin1String("\">\n");
    for (const QString &a : page.links)
        again += QLatin1String("<a href=\"") + a.toHtmlEscaped() + QLatin1String("\">x</a>\n");
    const ModernPage read = ReadModernPage(again, address);
    require(pictureAddresses(read) == pictures);
    require(read.links == page.links);
    return 0;
}
