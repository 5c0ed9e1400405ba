// Downloads one file through the engine's download driver, the way the download button does, and
// prints the bytes and the seconds it took. Run by download_bench.sh beside curl.
//   vantrel_download_bench URL OUTPUT_DIR SIZE
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "core/settingkeys.h"
#include "download/downloaddriver.h"
#include "engine/engine.h"
#include "engine/urlhelpers.h"

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s URL OUTPUT_DIR SIZE\n", argv[0]);
        return 2;
    }
    // Never the user's own settings.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    const QString address = QString::fromLocal8Bit(argv[1]);
    OverrideSettingForRun(Key::Notify, QStringLiteral("0"));
    OverrideSettingForRun(Key::SameName, QStringLiteral("0"));

    Engine engine;
    engine.OutputDir = QString::fromLocal8Bit(argv[2]);
    const FoundFile file{address, address, QString::fromLocal8Bit(argv[3]), QString(), QString()};
    engine.found.appendRow(file, file.Address, true);

    QElapsedTimer timer;
    timer.start();
    DownloadSelected(engine);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 bytes = QFileInfo(engine.OutputDir + u'/' + GetFileName(address)).size();
    std::printf("bytes %lld seconds %.3f\n", static_cast<long long>(bytes), seconds);
    return bytes > 0 ? 0 : 1;
}
