#include "scan/pagetext.h"

#include "engine/engine.h"
#include "engine/urlhelpers.h"

namespace {
CachedPage fetched(HttpTransfer &dl, const QString &page)
{
    CachedPage answer{dl.OpenURL(page), dl.GetHeader(), QString()};
    if (answer.text.isEmpty() && dl.failed())
        answer.failure = FailureText(dl);
    return answer;
}
} // namespace

QString FetchPage(Engine &engine, const QString &page)
{
    const ScanState &scan = engine.scan;
    std::optional<CachedPage> answer = engine.pages.find(page);
    if (!answer) {
        answer = fetched(engine.inetDL, page);
        // A fetch that a stop cut short says nothing about the page.
        if (scan.IsScanning)
            engine.pages.insert(page, *answer);
    }
    // A start page that cannot be read is the user's to know, each time it is asked for; the pages
    // the crawl follows are not.
    const bool startPage = page == scan.StartAddress || page == ResolveParentDirs(scan.StartAddress);
    if (!answer->failure.isEmpty() && scan.IsScanning && startPage)
        engine.view().fetchFailed(page, answer->failure);
    return answer->text;
}

void FetchPagesAhead(Engine &engine, const QStringList &pages)
{
    QStringList unread;
    for (const QString &page : pages)
        if (!engine.scan.PagesSearchedForFiles.contains(page) && !engine.pages.find(page))
            unread.append(page);
    engine.inetDL.PlanPagesAhead(unread);
}

QString PageHeader(const Engine &engine, const QString &page)
{
    const std::optional<CachedPage> answer = engine.pages.find(page);
    return answer ? answer->header : engine.inetDL.GetHeader();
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
