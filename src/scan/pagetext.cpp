#include "scan/pagetext.h"

#include "engine/engine.h"
#include "engine/urlhelpers.h"

QString FetchPage(Engine &engine, const QString &page)
{
    HttpTransfer &dl = engine.inetDL;
    const QString text = dl.OpenURL(page);
    // A start page that cannot be read is the user's to know; the pages the crawl follows are not.
    const ScanState &scan = engine.scan;
    const bool startPage = page == scan.StartAddress || page == ResolveParentDirs(scan.StartAddress);
    if (text.isEmpty() && dl.failed() && scan.IsScanning && startPage)
        engine.view().fetchFailed(page, FailureText(dl));
    return text;
}

QList<QStringView> SplitAtTag(const QString &text, QLatin1String tagOpening)
{
    return QStringView(text).split(QString(tagOpening), Qt::KeepEmptyParts, Qt::CaseInsensitive);
}

bool IsFrameset(const QString &text)
{
    return text.contains(QLatin1String("<frameset"), Qt::CaseInsensitive);
}

bool HoldsScheme(const QString &value, Qt::CaseSensitivity cs)
{
    return value.contains(QLatin1String("http://"), cs) || value.contains(QLatin1String("https://"), cs);
}

bool HoldsAnyOf(const QString &value, std::initializer_list<QLatin1String> texts)
{
    for (QLatin1String text : texts)
        if (value.contains(text))
            return true;
    return false;
}

bool HoldsForbiddenFileCharacter(const QString &value)
{
    using L = QLatin1String;
    return HoldsAnyOf(value, {L("?"), L("*"), L("<"), L(">"), L("#"), L("|")});
}

QString ResolveOnPage(const QString &value, const QString &page)
{
    if (HoldsScheme(value))
        return value;
    if (value.startsWith(u'/'))
        return GetServerName(page, false).value_or(QString()) + value.mid(1);
    return GetURLPath(page, false) + value;
}
