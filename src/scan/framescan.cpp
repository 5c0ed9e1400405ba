/*
 * Expands frameset pages for the scan passes. FetchUnlessFrameset fetches a page and, for a
 * frameset that is not itself a frame, fills FrameSources and has ScanFrames hand each frame to
 * the pass chosen by FrameMode. FrameDepth and CurrentPage in the engine's scan state are shared
 * with the passes: depth is reset before a walk and counted up and down around it, and CurrentPage
 * names the frame being visited.
 */
#include "scan/framescan.h"

#include "engine/engine.h"
#include "engine/urlhelpers.h"
#include "scan/attributes.h"
#include "scan/pagefiles.h"
#include "scan/pagelinks.h"
#include "scan/pagetext.h"

namespace {
QString frameAddress(const QString &src, const QString &page)
{
    if (HoldsScheme(src))
        return GetURLPath(src, false) + GetFileName(src);
    // A source without a scheme is appended to the page's server name, or stands alone when that
    // has none.
    const QString joined = GetServerName(page, false).value_or(QString()) + src;
    return GetURLPath(joined, false) + GetFileName(src);
}

void visit(Engine &engine, FrameMode mode, const QString &frame)
{
    switch (mode) {
    case FrameMode::PageFiles:
        ExtractPageFiles(engine, frame, true);
        break;
    case FrameMode::LinkedFiles:
        ExtractLinkedFiles(engine, frame, true);
        break;
    case FrameMode::Links:
        // The link pass descends into frames that are framesets themselves.
        ExtractLinks(engine, frame, false);
        break;
    }
}
} // namespace

std::optional<QString> FetchUnlessFrameset(Engine &engine, const QString &page, bool isFrame, FrameMode mode)
{
    const QString text = FetchPage(engine, page);
    if (!IsFrameset(text))
        return text;
    if (!isFrame) {
        // The link pass splits at "<frame " so that "<frameset" is no frame of its own.
        FillFrameSources(engine, text, QLatin1String(mode == FrameMode::Links ? "<frame " : "<frame"));
        // Reset so that the increment in ScanFrames gives 1 and the walk runs.
        engine.scan.FrameDepth = 0;
        ScanFrames(engine, mode, page);
    }
    return std::nullopt;
}

void FillFrameSources(Engine &engine, const QString &pageText, QLatin1String tagOpening)
{
    const QList<QStringView> pieces = SplitAtTag(pageText, tagOpening);
    QStringList sources(pieces.size());
    // Piece 0 is the text before the first tag, so entry 0 stays empty and the walk starts at 1.
    for (qsizetype t = 1; t < pieces.size(); ++t)
        sources[t] = FrameSrcValue(pieces.at(t).toString()).value_or(QString());
    engine.scan.FrameSources = sources;
}

void ScanFrames(Engine &engine, FrameMode mode, const QString &page)
{
    ScanState &scan = engine.scan;
    if (++scan.FrameDepth < 2) {
        scan.CurrentPage = page;
        // A frame that is a frameset refills FrameSources; this visit keeps walking its own list.
        const QStringList sources = scan.FrameSources;
        for (qsizetype i = 1; i < sources.size(); ++i) {
            if (sources.at(i).isEmpty())
                continue;
            const QString frame = frameAddress(sources.at(i), page);
            scan.CurrentPage = frame;
            visit(engine, mode, frame);
            // A stopped scan ends the walk at once.
            if (!scan.IsScanning)
                break;
        }
        // Back on the start address once the frames are done or the scan stopped.
        scan.CurrentPage = scan.StartAddress;
    }
    --scan.FrameDepth;
}
