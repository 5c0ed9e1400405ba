// vantrel-grab: the scan engine on the command line.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "download/downloaddriver.h"
#include "engine/engine.h"
#include "grab_consoleview.h"
#include "grab_interrupt.h"
#include "grab_options.h"
#include "lists/downloadlistfile.h"
#include "scan/addresslist.h"
#include "scan/scandriver.h"

namespace {
enum Exit { Success = 0, Failure = 1, Usage = 2 };

void print(FILE *stream, const QString &text)
{
    std::fputs(qUtf8Printable(text), stream);
}

// The found list as the console writes it, with the control characters of its addresses escaped,
// to standard output or into file (replaced only when the new one is complete).
bool writeList(const FoundListModel &found, const QString &file)
{
    const auto printable = [](FoundFile record) {
        record.Address = Printable(record.Address);
        record.PageAddress = Printable(record.PageAddress);
        return record;
    };
    if (file.isEmpty()) {
        QFile out;
        return out.open(stdout, QIODevice::WriteOnly) && WriteDownloadList(found, out, printable) && out.flush();
    }
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && WriteDownloadList(found, out, printable) && out.commit();
}

// Each file that fails has its own line on standard error (ConsoleView); a summary follows them.
bool download(Engine &engine, ConsoleView &view, const QString &dir)
{
    if (!QDir().mkpath(dir)) {
        print(stderr, QStringLiteral("vantrel-grab: cannot create the directory %1\n").arg(Printable(dir)));
        return false;
    }
    engine.OutputDir = QDir(dir).absolutePath();
    // The scan leaves every found row selected; the download takes them all.
    const DownloadSummary summary = DownloadSelected(engine);
    view.finishStatus();
    if (summary.failed == 0)
        return true;
    print(
        stderr,
        QStringLiteral("vantrel-grab: %1 of %2 files could not be downloaded\n").arg(summary.failed).arg(summary.rows));
    return false;
}

int scan(const GrabOptions &options)
{
    ConsoleView view(options);
    Engine engine(&view);
    AttachDownloader(engine);
    engine.OutputDir = Key::OutputDir.value();
    if (options.noProbe)
        OverrideSettingForRun(Key::DontFingerFiles, QStringLiteral("1"));
    if (options.modern)
        OverrideSettingForRun(Key::ModernPages, QStringLiteral("1"));
    OverrideSettingForRun(Key::Connections, QString::number(options.connections));
    if (options.trueDimensions)
        OverrideSettingForRun(Key::TrueDimensions, QStringLiteral("1"));
    OverrideSettingForRun(Key::Retries, QString::number(options.retries));
    // Nobody is there to answer the window's notices, and the console never quits on its own.
    for (const SettingKey *key : {&Key::Notify, &Key::NotifyAfterScan, &Key::Quit0})
        OverrideSettingForRun(*key, QStringLiteral("0"));

    const AddressList addresses = NormaliseAddressList(view.text(Control::txtURL));
    if (addresses.invalidEntry) {
        print(stderr, Printable(LangText(128).replace(QLatin1String("VAR"), *addresses.invalidEntry)) + u'\n');
        return Usage;
    }

    // The downloads start while the scan runs, into the directory they go to.
    if (!options.downloadDir.isEmpty() && QDir().mkpath(options.downloadDir)) {
        engine.OutputDir = QDir(options.downloadDir).absolutePath();
        engine.flags.DownloadAfterScan = true;
    }
    engine.flags.ScanOnly = !engine.flags.DownloadAfterScan;
    bool interrupted = false;
    InterruptHandler interrupt([&engine, &interrupted] {
        interrupted = true;
        engine.flags.DownloadAfterScan = false;
        if (engine.scan.IsScanning)
            ScanButtonClicked(engine);
        else if (engine.flags.IsDownloading)
            GrabButtonClicked(engine);
    });
    ScanAddresses(engine);
    view.finishStatus();

    if (!writeList(engine.found, options.listFile)) {
        print(stderr, QStringLiteral("vantrel-grab: cannot write the list to %1\n").arg(Printable(options.listFile)));
        return Failure;
    }
    const bool downloaded = options.downloadDir.isEmpty() || interrupted || download(engine, view, options.downloadDir);
    // A start page that could not be read fails the run as a file that could not be saved does.
    return downloaded && view.failures() == 0 ? Success : Failure;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!LoadLanguageFile()) {
        print(stderr, LanguageErrorMessage() + u'\n');
        return Failure;
    }
    const GrabParse parsed = ParseGrabArguments(QCoreApplication::arguments());
    if (!parsed.helpText.isEmpty()) {
        print(stdout, parsed.helpText);
        return Success;
    }
    if (!parsed.options) {
        print(stderr, QStringLiteral("vantrel-grab: ") + parsed.error + u'\n' + GrabUsage());
        return Usage;
    }
    return scan(*parsed.options);
}
