// Loads a download list the way the menu command does and prints the file's size, the rows, the
// seconds, the peak memory and the longest time the event loop waited for its turn (how long the
// window would not have answered).
//   vantrel_listload_bench --generate FILE MEGABYTES   writes a list of rows like a scan's
//   vantrel_listload_bench FILE                        loads it
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "engine/engine.h"
#include "lists/downloadlistfile.h"

namespace {
// A field of /proc/self/status in KiB ("VmHWM", "VmRSS").
long long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Rows as a scan of picture galleries writes them: runs of files from one page, sizes probed or
// not, now and then a whole response header for a server that gave no length.
QByteArray row(quint32 n)
{
    const quint32 page = n / 40;
    const QByteArray server = "http://www.server" + QByteArray::number(page % 97) + ".example.com";
    const QByteArray dir =
        server + "/galleries/" + QByteArray::number(2000 + page % 25) + "/album" + QByteArray::number(page);
    QByteArray size = QByteArray::number(20000 + (n * 2654435761u) % 3000000);
    if (n % 23 == 0)
        size = "HTTP/1.1 200 OKvbCrLfServer: Apache/2.2vbCrLfContent-Type: image/jpegvbCrLfConnection: closevbCrLf";
    const bool measured = n % 3 == 0;
    return dir + "/IMG_" + QByteArray::number(n).rightJustified(7, '0') + ".jpg*" + size + '*' + dir + "/index.html*" +
           (measured ? "480*640" : "unbekannt*unbekannt") + "\r\n";
}

int generate(const QString &path, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QByteArray block;
    for (quint32 n = 0; file.size() + block.size() < megabytes * 1024 * 1024; ++n) {
        block += row(n);
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    return 0;
}

int load(const QString &path)
{
    // The longest gap between two turns of the event loop while the list loads.
    QElapsedTimer sinceTurn;
    qint64 longestGap = 0;
    QTimer turn;
    turn.setInterval(1);
    QObject::connect(&turn, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTurn.restart()); });
    Engine engine;
    const long long before = statusKiB("VmRSS");
    QElapsedTimer timer;
    timer.start();
    sinceTurn.start();
    turn.start();
    const ListLoad result = LoadDownloadList(engine, path);
    longestGap = std::max(longestGap, sinceTurn.elapsed());
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double fileMiB = QFileInfo(path).size() / 1048576.0;
    const double peakMiB = statusKiB("VmHWM") / 1024.0;
    const double grewMiB = peakMiB - before / 1024.0;
    std::printf("file %.1f MiB rows %d result %d seconds %.2f peak_rss %.1f MiB (grew %.1f MiB, %.2fx the file) "
                "after %.1f MiB longest_event_gap %lld ms\n",
                fileMiB, engine.found.count(), int(result), seconds, peakMiB, grewMiB, grewMiB / fileMiB,
                statusKiB("VmRSS") / 1024.0, static_cast<long long>(longestGap));
    return result == ListLoad::Unreadable ? 1 : 0;
}
} // namespace

int main(int argc, char **argv)
{
    // Never the user's own settings.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--generate"))
        return generate(args.at(2), args.at(3).toLongLong());
    if (args.size() == 2)
        return load(args.at(1));
    std::fprintf(stderr, "usage: %s --generate FILE MEGABYTES | %s FILE\n", argv[0], argv[0]);
    return 2;
}
