// The tool windows under hostile input, on a private configuration:
//   vantrel_tools_bench wildcards LENGTH FROM TO [KEY_MS]
//     opens the wildcard generator from the main window, types an address of LENGTH characters key by
//     key (one key every KEY_MS, default 20), waits for the list, takes it over; prints the CPU time
//     from the first key to the list, the longest stall of the event loop, the wait for the list after
//     the last key, the length that reached the address box and the peak memory.
//   vantrel_tools_bench sites
//     draws six sites from hostile list files (32 MiB, a million empty lines and six addresses,
//     1 MiB of distinct addresses) and prints the time of each draw.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>
#include <time.h>

#include "core/appdir.h"
#include "core/settingkeys.h"
#include "tools/exchangesites.h"
#include "ui/mainwindow.h"
#include "ui/startup.h"

namespace {
long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The longest time between two beats of a 5 ms timer: how long the window did not answer.
class Heartbeat
{
public:
    Heartbeat()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start(5);
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

int wildcards(int length, int from, int to, int keyMs)
{
    Key::RunWizard.save(0);
    Key::WildcardFrom.save(QString::number(from));
    Key::WildcardTo.save(QString::number(to));
    Program program([] {});
    if (!program.Main({QStringLiteral("vantrel")}))
        return 1;
    const QString prefix = QStringLiteral("http://x.example/");
    const QString address = prefix + QString(length - prefix.size() - 8, u'a') + QStringLiteral("****.jpg");
    double typingCpu = 0;
    qint64 listWaitMs = 0, longestStall = 0;
    QTimer::singleShot(0, [&] {
        QWidget *window = QApplication::activeModalWidget();
        auto *box = window->findChild<QLineEdit *>(QStringLiteral("txtWildcard(0)"));
        auto *list = window->findChild<QPlainTextEdit *>(QStringLiteral("txtWildcard(1)"));
        box->setFocus();
        box->clear();
        QTest::qWait(500);
        Heartbeat heartbeat;
        const double before = cpuSeconds();
        for (const QChar c : address.mid(box->text().size())) {
            QTest::keyClicks(box, QString(c));
            QTest::qWait(keyMs);
        }
        QElapsedTimer wait;
        wait.start();
        const bool listed = QTest::qWaitFor(
            [&] { return list->toPlainText().size() > length || !list->placeholderText().isEmpty(); }, 600000);
        listWaitMs = listed ? wait.elapsed() : -1;
        typingCpu = cpuSeconds() - before;
        longestStall = heartbeat.longestMs();
        window->findChild<QPushButton *>(QStringLiteral("cmdClose(0)"))->click();
        window->close();
    });
    program.mainWindow()->findChild<QAction *>(QStringLiteral("ml_WildcardGen"))->trigger();
    const QString taken = program.mainWindow()->findChild<QLineEdit *>(QStringLiteral("txtURL"))->text();
    std::printf("wildcards length %d range %d-%d key every %d ms: %.2f s CPU from the first key to the list, "
                "longest stall %lld ms, list %lld ms after the last key, address box %lld characters, peak %ld MB\n",
                length, from, to, keyMs, typingCpu, static_cast<long long>(longestStall),
                static_cast<long long>(listWaitMs), static_cast<long long>(taken.size()), peakMegabytes());
    return 0;
}

void drawTimed(const char *name, const QString &body)
{
    QElapsedTimer clock;
    clock.start();
    const QList<ExchangeSite> sites =
        DrawSites(body, [](int n) { return int(QRandomGenerator::global()->bounded(n)); });
    std::printf("sites %s (%lld characters): %lld sites in %lld ms, peak %ld MB\n", name,
                static_cast<long long>(body.size()), static_cast<long long>(sites.size()),
                static_cast<long long>(clock.elapsed()), peakMegabytes());
}

int sites()
{
    QString addresses;
    for (int i = 0; addresses.size() < 32 * 1024 * 1024; ++i)
        addresses += QStringLiteral("http://site%1.example/*Seite %1\n").arg(i);
    drawTimed("32 MiB of addresses", addresses);
    QString sparse;
    for (int i = 0; i < 6; ++i)
        sparse += QString(166'000, u'\n') + QStringLiteral("http://site%1.example/*Seite\n").arg(i);
    drawTimed("a million empty lines and six addresses", sparse);
    addresses.truncate(addresses.lastIndexOf(u'\n', MaxSiteListLength - 1) + 1);
    drawTimed("1 MiB of addresses", addresses);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QLatin1String("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QLatin1String("/data")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("sites"))
        return sites();
    if (args.value(1) == QLatin1String("wildcards") && args.size() >= 5)
        return wildcards(args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(),
                         args.size() > 5 ? args.at(5).toInt() : 20);
    std::fprintf(stderr, "usage: vantrel_tools_bench wildcards LENGTH FROM TO [KEY_MS] | sites\n");
    return 2;
}
