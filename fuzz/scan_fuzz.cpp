// A whole scan, as the scan button starts it, over a made-up site taken from the input: start
// addresses, levels, frames, links, probes and the counters that follow them.
#include <QSet>
#include <cstdlib>

#include "core/settingkeys.h"
#include "engine/engine.h"
#include "scan/scandriver.h"
#include "support/fuzzenv.h"
#include "support/fuzzsite.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzEnvironment();
    FuzzInput input(data, size);
    const quint8 switches = input.byte();
    QStringList pages = input.texts();
    SetFakeWeb(FuzzSite(pages));
    static int saved = -1;
    if (saved != (switches & 1)) {
        saved = switches & 1;
        Key::DontFingerFiles.save(saved);
    }

    FuzzView view;
    // The first page's first line may hold more start addresses.
    view.address = QLatin1String(FuzzSiteStart) + u';' + pages.first().section(u'\n', 0, 0).left(200);
    view.level = 1 + (switches >> 1) % 3;
    view.serverOnly = switches & 8;
    view.levelOnly = switches & 16;
    Engine engine(&view);
    ScanButtonClicked(engine);

    QSet<QString> addresses;
    for (int i = 0; i < engine.found.count(); ++i)
        addresses.insert(engine.found.record(i).Address);
    require(addresses.size() == engine.found.count());
    require(!engine.scan.IsScanning);
    return 0;
}
