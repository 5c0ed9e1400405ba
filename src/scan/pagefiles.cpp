#include "scan/pagefiles.h"

#include <QSet>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "core/textrules.h"
#include "engine/engine.h"
#include "engine/urlhelpers.h"
#include "scan/attributes.h"
#include "scan/evaluation.h"
#include "scan/framescan.h"
#include "scan/modernpage.h"
#include "scan/pagetext.h"
#include "scan/profiles.h"
#include "scan/scanreport.h"

namespace {
using L = QLatin1String;

// The unknown-value text that stands for a height or width the page does not state.
QString unknownValue()
{
    return LangText(140);
}

// The few heights and widths a site uses come again on every page: each row of the found list
// shares one text for them instead of holding its own. Bounded, for pages of endless sizes.
QString shared(const QString &text)
{
    static QSet<QString> texts;
    if (const auto it = texts.constFind(text); it != texts.constEnd())
        return *it;
    if (text.size() <= 8 && texts.size() < 4096)
        texts.insert(text);
    return text;
}

// Height or width of a picture tag, read only when the word stands inside the tag itself.
QString tagSize(QStringView piece, QLatin1String word, std::optional<QString> (*value)(QStringView))
{
    const qsizetype at = IndexOfAnyCase(piece, word);
    const qsizetype tagEnd = piece.indexOf(u'>');
    if (at < 0 || tagEnd < 0 || at > tagEnd)
        return unknownValue();
    const std::optional<QString> size = value(piece);
    return size ? shared(*size) : unknownValue();
}

QString pictureAddress(QString value, const QString &page)
{
    if (HoldsScheme(value) || value.startsWith(u'/'))
        return ResolveOnPage(value, page);
    // On a server's root page a leading ".." is dropped.
    if (value.startsWith(L("..")) && page == GetServerName(page, false))
        value.remove(0, 2);
    return GetURLPath(page, false) + value;
}

std::optional<Candidate> pictureCandidate(QStringView piece, const QString &page, const QString &base)
{
    const QString height = tagSize(piece, L("height"), HeightValue);
    const QString width = tagSize(piece, L("width"), WidthValue);
    std::optional<QString> src = PictureSrcValue(piece);
    QString value = src ? std::move(*src) : piece.toString();
    if (!HoldsScheme(value))
        value.prepend(base);
    if (HoldsForbiddenFileCharacter(value))
        return std::nullopt;
    const QString address = pictureAddress(value, page);
    if (GetFileName(address).size() <= 4)
        return std::nullopt;
    return Candidate{address, height, width};
}

// A page's picture tags: how many there are, and the candidates among them with the tag each
// comes from. Tags without a candidate take no room: a page may hold a million of them.
struct PictureTags {
    int count = 0;
    QList<Candidate> candidates;
    QList<int> tags;
};

// What each picture tag of a page's text holds for the file search, in the order of the tags.
PictureTags pictureCandidates(const QString &text, const QString &page)
{
    QList<QStringView> pieces = SplitAtTag(text, L("<img"));
    if (pieces.size() < 2)
        pieces = SplitAtTag(text, L("<image"));
    const QString base = BaseAddress(text);
    PictureTags found;
    found.count = int(pieces.size()) - 1;
    for (int u = 1; u <= found.count; ++u) {
        if (std::optional<Candidate> c = pictureCandidate(pieces.at(u), page, base)) {
            found.candidates.append(*c);
            found.tags.append(u);
        }
    }
    return found;
}

// Once the current page's probes are under way, those of the pages the search takes next start
// too, in the search's order, for every page whose text is already there: a page's probes then
// need not wait for its turn. Asked again as the search goes on, for the pages read meanwhile.
void probePagesAhead(Engine &engine)
{
    ScanState &scan = engine.scan;
    if (ModernPagesActive() || !PlansRequestsAhead(engine))
        return;
    for (const QString &next : std::as_const(scan.NextPages)) {
        if (scan.PagesWithRequestsAhead.contains(next) || scan.PagesSearchedForFiles.contains(next))
            continue;
        std::optional<QString> text = engine.inetDL.PeekPage(next);
        if (const std::optional<CachedPage> cached = engine.pages.find(next); !text && cached)
            text = cached->text;
        // Probes are planned in the order they are asked for: none beyond a page not yet read, nor
        // beyond a frameset, whose frames' files come next.
        if (!text || IsFrameset(*text))
            return;
        scan.PagesWithRequestsAhead.insert(next);
        ProbeAhead(engine, pictureCandidates(*text, next).candidates, next);
    }
}

QString orUnknown(const QString &value)
{
    return value.isEmpty() ? unknownValue() : value;
}

void evaluateModernPictures(Engine &engine, const QString &text, const QString &page)
{
    QList<Candidate> pictures;
    for (const ModernCandidate &c : ReadModernPage(text, page).pictures)
        pictures.append({c.address, orUnknown(c.height), orUnknown(c.width)});
    ProbeAhead(engine, pictures, page);
    const int n = int(pictures.size());
    for (int u = 1; u <= n && engine.scan.IsScanning; ++u) {
        ReportTagExtraction(engine, ScanText::ExtractingFile, L("file"), u, n, page);
        const Candidate &c = pictures.at(u - 1);
        EvaluateFoundFile(engine, c.address, page, c.height, c.width);
    }
}

// A start address that answers with a picture is itself the one file found; true when it did.
bool takeStartPicture(Engine &engine, const QString &page)
{
    const std::optional<QString> type = PictureTypeOfAnswer(PageHeader(engine, page));
    if (!type)
        return false;
    if (IsSupportedExtension(*type, engine.scan.WizardActive))
        EvaluateFoundFile(engine, page, page, unknownValue(), unknownValue(), true);
    return true;
}

std::optional<Candidate> linkCandidate(Engine &engine, QStringView piece, const QString &page, const QString &base)
{
    std::optional<QString> href = HrefValue(piece);
    QString value = href ? std::move(*href) : piece.toString();
    // Only the exact lower-case schemes count here.
    if (!HoldsScheme(value, Qt::CaseSensitive))
        value.prepend(base);
    if (GetFileName(value).size() <= 4 || !IsSupportedFile(value, engine.scan.WizardActive) ||
        HoldsForbiddenFileCharacter(value))
        return std::nullopt;
    const QString address = ResolveOnPage(value, page);
    if (GetFileName(address).size() <= 4)
        return std::nullopt;
    return Candidate{address, unknownValue(), unknownValue()};
}

// Evaluates the candidates in order while the scan runs, their probes started ahead.
void evaluateLinked(Engine &engine, const QList<Candidate> &candidates, const QString &page)
{
    ProbeAhead(engine, candidates, page);
    for (const Candidate &c : candidates) {
        if (!engine.scan.IsScanning)
            break;
        EvaluateFoundFile(engine, c.address, page, c.height, c.width);
    }
}
} // namespace

void ExtractPageFiles(Engine &engine, const QString &page, bool isFrame)
{
    ScanState &scan = engine.scan;
    if (!scan.IsScanning || scan.PagesSearchedForFiles.seenBefore(page))
        return;
    if (!scan.WizardActive)
        ReportPageSearch(engine, ScanText::SearchingFiles, L(" - Searching files on "), page);
    const std::optional<QString> text = FetchUnlessFrameset(engine, page, isFrame, FrameMode::PageFiles);
    if (!text)
        return;
    if (ModernPagesActive()) {
        if (isFrame || page != scan.StartAddress || !takeStartPicture(engine, page))
            evaluateModernPictures(engine, *text, page);
        return;
    }
    const PictureTags pictures = pictureCandidates(*text, page);
    ProbeAhead(engine, pictures.candidates, page);
    if (!isFrame)
        probePagesAhead(engine);
    const int n = pictures.count;
    qsizetype next = 0;
    for (int u = 1; u <= n && scan.IsScanning; ++u) {
        ReportTagExtraction(engine, ScanText::ExtractingFile, L("file"), u, n, page);
        if (next < pictures.tags.size() && pictures.tags.at(next) == u) {
            const Candidate &c = pictures.candidates.at(next++);
            if (scan.IsScanning)
                EvaluateFoundFile(engine, c.address, page, c.height, c.width);
            if (!isFrame)
                probePagesAhead(engine);
        }
    }
}

void ExtractLinkedFiles(Engine &engine, const QString &page, bool isFrame)
{
    ScanState &scan = engine.scan;
    if (!scan.IsScanning || scan.PagesSearchedForLinkedFiles.seenBefore(page))
        return;
    ReportPageSearch(engine, ScanText::SearchingLinkedFiles, L(" - Searching files on "), page);
    const std::optional<QString> text = FetchUnlessFrameset(engine, page, isFrame, FrameMode::LinkedFiles);
    if (!text)
        return;
    QList<Candidate> candidates;
    if (ModernPagesActive()) {
        for (const QString &link : ReadModernPage(*text, page).links)
            if (IsSupportedFile(link, scan.WizardActive))
                candidates.append({link, unknownValue(), unknownValue()});
        evaluateLinked(engine, candidates, page);
        return;
    }
    const QList<QStringView> pieces = SplitAtTag(*text, L("<a"));
    const QString base = BaseAddress(*text);
    for (qsizetype j = 1; j < pieces.size(); ++j)
        if (std::optional<Candidate> c = linkCandidate(engine, pieces.at(j), page, base))
            candidates.append(*c);
    evaluateLinked(engine, candidates, page);
}
