#pragma once

#include <QString>
#include <optional>

class Engine;

// Which pass visits the frames of a frameset page.
enum class FrameMode {
    PageFiles = 0,
    LinkedFiles = 2,
    Links = 4,
};

// Fills FrameSources with the frame sources of a frameset page: the text is split at tagOpening
// ("<frame" for the file passes, "<frame " for the link pass) and entry k receives the source of
// the k-th piece (empty when it has none). Only this page's frames are kept.
void FillFrameSources(Engine &engine, const QString &pageText, QLatin1String tagOpening);

// The text of a page for a pass of mode. A frameset gives none: its frames are visited with that
// pass instead, unless the page is itself a frame (isFrame).
std::optional<QString> FetchUnlessFrameset(Engine &engine, const QString &page, bool isFrame, FrameMode mode);

// Visits the frames listed in FrameSources with the pass of mode. A relative frame source is taken
// from the server's root, not from the frameset's directory. Works only at nesting depth 1.
void ScanFrames(Engine &engine, FrameMode mode, const QString &page);
