#include "download/transferfile.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/appdir.h"
#include "core/constants.h"
#include "core/eventwait.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "download/filesystem.h"
#include "download/savenames.h"
#include "download/stagedfile.h"
#include "engine/engine.h"
#include "engine/foundsizes.h"
#include "engine/logfile.h"
#include "engine/urlhelpers.h"
#include "platform/httprequest.h"

namespace {
// One running transfer and what it counts.
struct Transfer {
    Engine &engine;
    QString expectedSize;
    bool preview = false;
    // Bytes count unless the size is unknown; without probed sizes every file counts 1 instead.
    bool countBytes = false;
    bool countFiles = false;
};

enum class Answer { Arrived, Stopped, Failed, TimedOut };
enum class BodyEnd { Complete, PreviewCut };

struct Body {
    BodyEnd end = BodyEnd::Complete;
    // Bytes received and written.
    qint64 bytes = 0;
};

// Clears TransferPending when the response of the running request has arrived.
class CompletionHandler
{
public:
    explicit CompletionHandler(Engine &engine)
        : m_connection(QObject::connect(&engine.inetDL, &HttpTransfer::StateChanged, &engine, [&engine](int state) {
              if (engine.flags.TransferPending && state == TransferState::ResponseCompleted)
                  engine.flags.TransferPending = false;
          }))
    {}
    ~CompletionHandler() { QObject::disconnect(m_connection); }
    CompletionHandler(const CompletionHandler &) = delete;
    CompletionHandler &operator=(const CompletionHandler &) = delete;

private:
    QMetaObject::Connection m_connection;
};

QString statusText(const QString &address)
{
    QString text = LangText(230);
    text.replace(QLatin1String("VAR_PIC"), GetFileName(address), Qt::CaseInsensitive);
    text.replace(QLatin1String("VAR_SERVER"), GetServerName(address, true).value_or(QString()), Qt::CaseInsensitive);
    return text;
}

Answer awaitAnswer(Engine &engine)
{
    const HttpTransfer &dl = engine.inetDL;
    const ProgramFlags &flags = engine.flags;
    WaitFor([&] { return (!flags.TransferPending && !dl.StillExecuting()) || !flags.IsDownloading || dl.failed(); },
            Limits::ResponseWaitMs);
    if (!flags.IsDownloading)
        return Answer::Stopped;
    if (dl.failed())
        return Answer::Failed;
    if (flags.TransferPending || dl.StillExecuting())
        return Answer::TimedOut;
    return Answer::Arrived;
}

// The file a transfer fills; creates the per-site directory it needs. siteDir receives the per-site
// directory for the log line.
QString targetPath(const Engine &engine, const QString &address, const QString &targetName, QString &siteDir)
{
    if (targetName == QLatin1String(PreviewTargetName))
        return PreviewTempFilePath();
    siteDir = SiteDir(address, engine.scan.WizardActive);
    const QString dir = RowDirectory(engine.OutputDir, siteDir);
    if (!siteDir.isEmpty() && !DirExists(dir))
        MakeDirPath(dir);
    return dir + u'/' + targetName;
}

void showPercent(const Transfer &t, int percent)
{
    EngineView &view = t.engine.view();
    if (t.engine.flags.PreviewLoading) {
        view.setPreviewProgress(percent);
    } else if (t.engine.scan.WizardActive) {
        view.setWizardProgress(percent);
    } else {
        view.setCaption(QLatin1String(Product::Name) + QStringLiteral(" - %1%").arg(percent));
        view.setProgress(percent);
    }
}

// The share of the run (or of the preview's file) received so far; none while it cannot be told.
std::optional<int> percent(const Transfer &t)
{
    double total = double(t.engine.scan.SelectedBytesTotal);
    if (t.engine.flags.PreviewLoading) {
        bool ok = false;
        total = double(SizeToBytes(t.expectedSize, &ok));
        if (!ok)
            return std::nullopt;
    }
    const qint64 received = t.engine.scan.ReceivedBytes;
    if (received == 0 || total == 0)
        return std::nullopt;
    // Halves go to the even number, as the displays always rounded.
    return int(std::min(100.0, std::nearbyint(100.0 / (total / double(received)))));
}

// Counts received bytes (or files) and shows the new percentage. The displays always show the
// percentage of ReceivedBytes, so they are touched only when the count changes what they show.
void count(const Transfer &t, qint64 added)
{
    const std::optional<int> before = percent(t);
    t.engine.scan.ReceivedBytes += added;
    const std::optional<int> after = percent(t);
    if (after && after != before)
        showPercent(t, *after);
}

qint64 countedBytes(const Transfer &t, const QByteArray &chunk)
{
    return t.countBytes ? chunk.size() : 0;
}

bool previewCut(const Transfer &t, qint64 startTick)
{
    return t.preview &&
           (!t.engine.view().isChecked(Control::chkPreview) || TickCount() > startTick + Limits::PreviewReadMs);
}

Body receiveBody(const Transfer &t, StagedFile &file)
{
    HttpTransfer &dl = t.engine.inetDL;
    QByteArray chunk = dl.GetChunk(Limits::ChunkSize);
    count(t, countedBytes(t, chunk) + (t.countFiles ? 1 : 0));

    const qint64 startTick = TickCount();
    Body body;
    while (!chunk.isEmpty()) {
        if (previewCut(t, startTick)) {
            body.end = BodyEnd::PreviewCut;
            break;
        }
        file.write(chunk);
        body.bytes += chunk.size();
        chunk = dl.GetChunk(Limits::ChunkSize);
        count(t, countedBytes(t, chunk));
    }
    file.write(chunk);
    body.bytes += chunk.size();
    return body;
}

Transfer makeTransfer(Engine &engine, const QString &targetName, const QString &expectedSize, bool sizeUnknown)
{
    Transfer t{engine, expectedSize};
    t.preview = targetName == QLatin1String(PreviewTargetName);
    const int dontFingerFiles = Key::DontFingerFiles.intValue();
    t.countBytes = !sizeUnknown && (dontFingerFiles == 0 || engine.scan.WizardActive);
    t.countFiles = dontFingerFiles == 1 && !engine.scan.WizardActive;
    return t;
}

// The status line names the file that could not be saved until the next status replaces it.
TransferResult fail(Engine &engine, const QString &address, const QString &reason)
{
    engine.inetDL.Cancel();
    engine.view().setText(Control::lblScanState, QStringLiteral("\u2717 ") + GetFileName(address));
    return {TransferResult::Outcome::Failed, reason};
}

TransferResult ended(Engine &engine, TransferResult::Outcome outcome)
{
    engine.view().setText(Control::lblScanState, QString());
    return {outcome, {}};
}

QString cannotWrite(const QString &path, const StagedFile &file)
{
    return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
}

// The body of an answer that has arrived, into the file at path; logged when it is saved.
TransferResult saveBody(const Transfer &t, const QString &address, const QString &path,
                        const std::optional<MoveAside> &moveAside, const QString &logName)
{
    Engine &engine = t.engine;
    StagedFile file(path);
    if (!file.open())
        return fail(engine, address, cannotWrite(path, file));
    if (moveAside)
        file.moveAsideOnCommit(moveAside->existing, moveAside->aside);
    const Body body = receiveBody(t, file);
    if (!engine.flags.IsDownloading)
        return ended(engine, TransferResult::Outcome::Stopped);
    if (body.end == BodyEnd::Complete && engine.inetDL.failed())
        return fail(engine, address, FailureText(engine.inetDL));
    if (body.end == BodyEnd::PreviewCut)
        engine.inetDL.Cancel();
    // An empty answer has nothing to put in the place of a file that exists.
    if (body.bytes == 0 && !t.preview && (FileExists(path) || moveAside))
        return ended(engine, TransferResult::Outcome::Unchanged);
    if (!file.commit())
        return fail(engine, address, cannotWrite(path, file));
    if (!t.preview)
        WriteLogLine(engine, QLatin1String(" - Saving ") + address + QLatin1String(" as ") + logName);
    return ended(engine, TransferResult::Outcome::Saved);
}
} // namespace

QString PreviewTempFilePath()
{
    return WritableApplicationDirectory() + u'/' + QLatin1String(PreviewTargetName);
}

TransferResult TransferFile(Engine &engine, const QString &address, const QString &pageAddress,
                            const QString &targetName, const QString &expectedSize, bool sizeUnknown,
                            const std::optional<MoveAside> &moveAside)
{
    engine.view().setText(Control::lblScanState, statusText(address));
    const CompletionHandler completion(engine);
    engine.flags.TransferPending = true;
    engine.inetDL.Execute(address, QStringLiteral("GET"), FileRequestHeaders(pageAddress));
    switch (awaitAnswer(engine)) {
    case Answer::Stopped:
        return ended(engine, TransferResult::Outcome::Stopped);
    case Answer::TimedOut:
        return fail(engine, address, QStringLiteral("no answer within %1 s").arg(Limits::ResponseWaitMs / 1000.0));
    case Answer::Failed:
        return fail(engine, address, FailureText(engine.inetDL));
    case Answer::Arrived:
        break;
    }
    QString siteDir;
    const QString path = targetPath(engine, address, targetName, siteDir);
    const QString logName = engine.OutputDir + u'/' + siteDir + u'/' + targetName;
    return saveBody(makeTransfer(engine, targetName, expectedSize, sizeUnknown), address, path, moveAside, logName);
}
