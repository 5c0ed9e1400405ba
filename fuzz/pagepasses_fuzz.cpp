// The three page passes on one page taken from the input: picture tags, files behind links and links
// to further pages, with frames, size probes and the filters as a scan meets them.
#include <QSet>
#include <cstdlib>

#include "core/settingkeys.h"
#include "engine/engine.h"
#include "scan/pagefiles.h"
#include "scan/pagelinks.h"
#include "support/fuzzenv.h"
#include "support/fuzzsite.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}

// Every row stands for one address, and the level table holds each address at most once.
void checkInvariants(const Engine &engine)
{
    QSet<QString> addresses;
    for (int i = 0; i < engine.found.count(); ++i)
        addresses.insert(engine.found.record(i).Address);
    require(addresses.size() == engine.found.count());
    const LevelLinks &links = engine.scan.Links;
    QSet<QString> pages;
    qsizetype cells = 0;
    for (int level = 0; level <= links.maxLevel(); ++level)
        for (int row : links.filledSince(level, 0)) {
            pages.insert(links.cell(row, level));
            ++cells;
        }
    require(pages.size() == cells);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzEnvironment();
    FuzzInput input(data, size);
    const quint8 switches = input.byte();
    SetFakeWeb(FuzzSite(input.texts()));
    static int saved = -1;
    if (saved != (switches & 1)) {
        saved = switches & 1;
        Key::DontFingerFiles.save(saved);
    }

    FuzzView view;
    view.level = 3;
    view.serverOnly = switches & 2;
    Engine engine(&view);
    ScanState &scan = engine.scan;
    scan.IsScanning = true;
    scan.WizardActive = switches & 4;
    scan.MaxLevel = 3;
    scan.resetForAddress(3);
    const QString page = QLatin1String(FuzzSiteStart);
    scan.Links.setCell(1, 1, page);
    scan.CurrentLevel = 2;
    ExtractPageFiles(engine, page, false);
    ExtractLinkedFiles(engine, page, false);
    ExtractLinks(engine, page, false);
    checkInvariants(engine);
    return 0;
}
