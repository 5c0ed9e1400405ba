/*
 * Reads pages for the scan through a run-wide cache and offers the text tests that the page passes
 * share. FetchPage and PageHeader both look in the cache (engine.pages) first, so a page is
 * downloaded once while the scan runs. FetchPagesAhead only plans pages that are neither cached
 * nor already searched for files.
 */
#include "scan/pagetext.h"

#include "core/textrules.h"
#include "engine/engine.h"
#include "engine/urlhelpers.h"

namespace {
CachedPage fetched(HttpTransfer &dl, const QString &page)
{
    CachedPage answer{dl.OpenURL(page), dl.GetHeader(), QString()};
    // The failure text is kept only when nothing came back, so a failed transfer that still gave
    // text counts as read.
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
    // startPage matches the start address as typed or with its "../" resolved; while scanning, the
    // report is repeated on every call, cached failures included.
    if (!answer->failure.isEmpty() && scan.IsScanning && startPage)
        engine.view().fetchFailed(page, answer->failure);
    return answer->text;
}

void FetchPagesAhead(Engine &engine, const QStringList &pages)
{
    QStringList unread;
    for (const QString &page : pages)
        if (!engine.scan.PagesSearchedForFiles.contains(page) && !engine.pages.contains(page))
            unread.append(page);
    engine.inetDL.PlanPagesAhead(unread);
}

QString PageHeader(const Engine &engine, const QString &page)
{
    const std::optional<CachedPage> answer = engine.pages.find(page);
    // Without a cached answer, the header comes from inetDL as it stands.
    return answer ? answer->header : engine.inetDL.GetHeader();
}

QList<QStringView> SplitAtTag(const QString &text, QLatin1String tagOpening)
{
    QList<QStringView> pieces;
    qsizetype start = 0;
    // Each search resumes after the tag opening, so the pieces leave it out: "x<a 1<A 2" split at
    // "<a" gives "x", " 1" and " 2". The views stay valid only while text lives.
    for (qsizetype at; (at = IndexOfAnyCase(text, tagOpening, start)) >= 0; start = at + tagOpening.size())
        pieces.append(QStringView(text).mid(start, at - start));
    pieces.append(QStringView(text).mid(start));
    return pieces;
}

bool IsFrameset(const QString &text)
{
    return IndexOfAnyCase(text, QLatin1String("<frameset")) >= 0;
}

bool HoldsScheme(const QString &value, Qt::CaseSensitivity cs)
{
    if (cs == Qt::CaseSensitive)
        return value.contains(QLatin1String("http://")) || value.contains(QLatin1String("https://"));
    return IndexOfAnyCase(value, QLatin1String("http://")) >= 0 || IndexOfAnyCase(value, QLatin1String("https://")) >= 0;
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
