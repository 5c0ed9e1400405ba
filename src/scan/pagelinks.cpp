/*
 * Turns the links of a page into addresses of further pages to crawl and stores them in the level
 * table. ExtractLinks fetches the page once per run and takes either the modern page reader's
 * links or the pieces after each "<a" tag. storeLinks passes each link through a target function
 * (LinkTarget or PageTarget) and the server test, then hands it to StoreLink, which writes it to
 * column CurrentLevel. A stop of the scan ends the walk after the link in hand.
 */
#include "scan/pagelinks.h"

#include "core/eventwait.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "engine/urlhelpers.h"
#include "scan/addresslist.h"
#include "scan/attributes.h"
#include "scan/framescan.h"
#include "scan/modernpage.h"
#include "scan/pagetext.h"
#include "scan/scanreport.h"

namespace {
using L = QLatin1String;

bool holdsUnwanted(const QString &value)
{
    // The test is case-sensitive, so "MAILTO:" passes it.
    return HoldsAnyOf(value, {L("<"), L(">"), L("|"), L("#"), L("mailto:"), L("spamtrap")});
}

bool isPage(const QString &value)
{
    static constexpr QLatin1String PageMarks[] = {L(".htm"), L(".html"), L(".shtml"), L(".asp"), L(".php"),
                                                  L(".xml"), L(".pl"),   L(".sh"),    L(".cfm")};
    const QString name = GetFileName(value);
    // A mark anywhere in the file name counts, not only at its end, so "a.php3" counts as a page;
    // an address ending in "/" is taken as a directory page.
    for (QLatin1String mark : PageMarks)
        if (name.contains(mark, Qt::CaseInsensitive))
            return true;
    return value.endsWith(u'/');
}

bool passesServerTest(Engine &engine, const QString &value, const QString &page)
{
    // In the wizard no link passes, so the wizard's link pass stores nothing.
    if (engine.scan.WizardActive)
        return false;
    if (!engine.view().isChecked(Control::chkServerOnly))
        return true;
    // With the server-only box checked, a page whose server name cannot be read lets no link
    // through; otherwise the link must hold the page's host somewhere, in any case.
    const std::optional<QString> host = GetServerName(page, true);
    return host && value.contains(*host, Qt::CaseInsensitive);
}
// Stores the page targets of a page's links (tags or modern addresses) in the level table.
template <typename Links, typename Target>
void storeLinks(Engine &engine, const QString &page, const Links &links, Target target)
{
    const int n = int(links.size());
    // k counts from 1 because StoreLink uses it as the row to try first.
    for (int k = 1; k <= n; ++k) {
        ReportTagExtraction(engine, ScanText::ExtractingLink, L("link"), k, n, page);
        const std::optional<QString> address = target(links.at(k - 1), page);
        if (address && passesServerTest(engine, *address, page))
            StoreLink(engine, *address, k, n);
        if (!engine.scan.IsScanning)
            return;
    }
}
} // namespace

int ChosenMaxLevel(Engine &engine)
{
    return engine.scan.WizardActive ? 2 : -engine.view().value(Control::scrLevel);
}

std::optional<QString> LinkTarget(const QString &piece, const QString &page, const QString &base)
{
    QString tag = piece;
    tag.remove(L("\r\n")).remove(u'\r').remove(u'\n');
    QString value = HrefValue(tag).value_or(tag);
    if (!HoldsScheme(value))
        value.prepend(base);
    return PageTarget(value, page);
}

std::optional<QString> PageTarget(QString value, const QString &page)
{
    // A value with one of these skips the resolution and is normally dropped just below.
    if (!value.contains(u'*') && !holdsUnwanted(value)) {
        value = ResolveOnPage(value, page);
        if (!GetFileName(value).contains(u'.') && !value.endsWith(u'/') && !value.contains(u'=') &&
            !value.contains(u'?'))
            value.append(u'/');
    }
    if (GetFileName(value).contains(u'*') || holdsUnwanted(value))
        return std::nullopt;
    AppendSlashAfterDomain(value, LinkDomains);
    if (!isPage(value))
        return std::nullopt;
    return value;
}

void StoreLink(Engine &engine, const QString &value, int k, int n)
{
    LevelLinks &links = engine.scan.Links;
    const int level = engine.scan.CurrentLevel;
    if (links.rows() < n)
        links.growTo(n);
    int row = k;
    // When row k is already taken at this level, the address moves to the first free row from k
    // on.
    if (!links.cell(row, level).isEmpty()) {
        YieldEventsThrottled();
        row = links.firstFreeRow(level, row);
        links.growTo(row);
    }
    const QString address = ResolveParentDirs(value);
    if (!links.containsUpTo(address, level))
        links.setCell(row, level, address);
}

void ExtractLinks(Engine &engine, const QString &page, bool isFrame)
{
    ScanState &scan = engine.scan;
    if (!scan.IsScanning || scan.PagesSearchedForLinks.seenBefore(page))
        return;
    if (!scan.WizardActive)
        ReportPageSearch(engine, ScanText::SearchingLinks, L(" - Searching links on "), page);
    scan.MaxLevel = ChosenMaxLevel(engine);
    const std::optional<QString> text = FetchUnlessFrameset(engine, page, isFrame, FrameMode::Links);
    if (!text)
        return;
    scan.CurrentPage = page;
    if (ModernPagesActive()) {
        storeLinks(engine, page, ReadModernPage(*text, page).links, PageTarget);
        return;
    }
    const QString base = BaseAddress(*text);
    storeLinks(engine, page, SplitAtTag(*text, L("<a")).mid(1),
               [&base](QStringView piece, const QString &page) { return LinkTarget(piece.toString(), page, base); });
}
