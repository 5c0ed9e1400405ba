/*
 * Turns the text of the address box into start addresses, entry by entry. Each entry is trimmed,
 * its backslashes become slashes and a user name's "@" is masked; then it is tested for length and
 * completed in three fixed steps. The domain-ending lists reach other code through the exported
 * spans.
 */
#include "scan/addresslist.h"

#include "core/textrules.h"

namespace {
using L = QLatin1String;

constexpr QLatin1String StartDomains[] = {L(".ru"), L(".cz"), L(".de"), L(".com"), L(".net"), L(".org"),
                                          L(".ch"), L(".es"), L(".uk"), L(".fr"),  L(".au")};
constexpr QLatin1String LinkDomainList[] = {L(".ru"),  L(".cz"),  L(".de"), L(".com"),
                                            L(".net"), L(".org"), L(".ch"), L(".au")};

bool holdsQuery(const QString &address)
{
    return address.contains(u'=') || address.contains(u'?');
}

// A user name that is itself a mail address keeps only a later "@" as the separator before the host.
void maskUserAt(QString &entry)
{
    const qsizetype first = entry.indexOf(u'@');
    if (first < 0 || entry.indexOf(u'@', first + 1) < 0)
        return;
    QString head = entry.left(first + 2);
    entry = head.replace(u'@', L("%40")) + entry.mid(first + 2);
}

bool isTooShort(const QString &entry)
{
    return entry.size() < 5 || entry == L("http://") || entry == L("https://");
}

void addScheme(QString &entry)
{
    if (!entry.startsWith(L("http://")) && !entry.startsWith(L("file://")) && !entry.startsWith(L("https://")))
        entry.prepend(L("http://"));
}

// A last part without a dot is taken for a directory.
void addDirectorySlash(QString &entry)
{
    if (!entry.right(6).contains(u'.') && !holdsQuery(entry) && !entry.endsWith(u'/'))
        entry.append(u'/');
}
} // namespace

const std::span<const QLatin1String> StartAddressDomains(StartDomains);
const std::span<const QLatin1String> LinkDomains(LinkDomainList);

void AppendSlashAfterDomain(QString &address, std::span<const QLatin1String> endings)
{
    if (address.endsWith(u'/') || holdsQuery(address))
        return;
    for (QLatin1String ending : endings) {
        if (address.endsWith(ending)) {
            address.append(u'/');
            return;
        }
    }
}

AddressList NormaliseAddressList(const QString &text)
{
    AddressList list;
    if (text.isEmpty())
        return list;
    // An empty piece, as after a trailing ";", is shorter than five characters and stops the list;
    // addresses appended before it stay in list.addresses.
    for (const QString &raw : text.split(u';')) {
        QString entry = TrimSpaces(raw).replace(u'\\', u'/');
        maskUserAt(entry);
        if (isTooShort(entry)) {
            list.invalidEntry = entry;
            return list;
        }
        AppendSlashAfterDomain(entry, StartAddressDomains);
        addScheme(entry);
        addDirectorySlash(entry);
        list.addresses.append(entry);
    }
    return list;
}
