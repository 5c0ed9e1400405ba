#include "download/transferfile.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "core/appdir.h"
#include "core/constants.h"
#include "core/eventwait.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "download/filesystem.h"
#include "download/retries.h"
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

// firstPart: the body's first bytes of this file, where a file counts 1 without probed sizes.
Body receiveBody(const Transfer &t, StagedFile &file, bool firstPart)
{
    HttpTransfer &dl = t.engine.inetDL;
    QByteArray chunk = dl.GetChunk(Limits::ChunkSize);
    count(t, countedBytes(t, chunk) + (t.countFiles && firstPart ? 1 : 0));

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

// One file's transfer over its attempts: the file they fill, the bytes it holds and what the first
// answer offers for resuming a body cut off.
struct Fetch {
    Fetch(const Transfer &transfer, const QString &file, const QString &page, const QString &name,
          const std::optional<MoveAside> &aside, int retryCount)
        : t(transfer), address(file), pageAddress(page), targetName(name), moveAside(aside),
          retries(transfer.engine, file, retryCount)
    {}

    Transfer t;
    QString address;
    QString pageAddress;
    QString targetName;
    std::optional<MoveAside> moveAside;
    Retries retries;
    std::unique_ptr<StagedFile> file;
    QString path;
    QString logName;
    qint64 held = 0;
    ResumePoint resume;
    // Header lines of the next attempt beyond the file request's: the range of a resume.
    QString resumeHeaders;
};

TransferResult stopped(Fetch &f)
{
    return ended(f.t.engine, TransferResult::Outcome::Stopped);
}

// The file starts over: what it held is dropped and no longer counted.
void startOver(Fetch &f)
{
    f.file->restart();
    count(f.t, -(f.t.countBytes ? f.held : 0));
    f.held = 0;
    f.resumeHeaders.clear();
}

// The file for the first answer; none when it cannot be opened (result then says why).
bool openFile(Fetch &f, TransferResult &result)
{
    QString siteDir;
    f.path = targetPath(f.t.engine, f.address, f.targetName, siteDir);
    f.logName = f.t.engine.OutputDir + u'/' + siteDir + u'/' + f.targetName;
    f.file = std::make_unique<StagedFile>(f.path);
    if (!f.file->open()) {
        result = fail(f.t.engine, f.address, cannotWrite(f.path, *f.file));
        return false;
    }
    if (f.moveAside)
        f.file->moveAsideOnCommit(f.moveAside->existing, f.moveAside->aside);
    return true;
}

enum class Step { Again, Done };

// The file is whole, or a preview ended early on purpose: it takes its place and is logged.
TransferResult save(Fetch &f, BodyEnd end)
{
    Engine &engine = f.t.engine;
    if (end == BodyEnd::PreviewCut)
        engine.inetDL.Cancel();
    // An empty answer has nothing to put in the place of a file that exists.
    if (f.held == 0 && !f.t.preview && (FileExists(f.path) || f.moveAside))
        return ended(engine, TransferResult::Outcome::Unchanged);
    if (!f.file->commit())
        return fail(engine, f.address, cannotWrite(f.path, *f.file));
    if (!f.t.preview)
        WriteLogLine(engine, QLatin1String(" - Saving ") + f.address + QLatin1String(" as ") + f.logName);
    return ended(engine, TransferResult::Outcome::Saved);
}

// After a failed attempt: the next one is on its way (Again), or result holds the end. The failed
// request is let go first, so that the wait holds no connection.
Step retryOrEnd(Fetch &f, bool worth, const QString &reason, TransferResult &result, bool startsOver = false)
{
    f.t.engine.inetDL.Cancel();
    const Retries::Next next = worth ? f.retries.after(f.t.engine.inetDL, reason, startsOver ? 0 : f.held)
                                     : Retries::Next::GiveUp;
    if (next == Retries::Next::Retry) {
        if (startsOver && f.file)
            startOver(f);
        return Step::Again;
    }
    result = next == Retries::Next::Stopped ? stopped(f) : fail(f.t.engine, f.address, reason);
    return Step::Done;
}

// The answer has arrived: its body goes into the file, after what the file holds when it continues
// it; a resume that was answered with the whole file starts the file over.
Step takeAnswer(Fetch &f, TransferResult &result)
{
    HttpTransfer &dl = f.t.engine.inetDL;
    if (f.retries.retriesAnswer(dl))
        return retryOrEnd(f, true, FailureText(dl), result);
    const bool firstPart = !f.file;
    if (firstPart && !openFile(f, result))
        return Step::Done;
    if (firstPart || dl.statusCode() == 200)
        f.resume = ResumePointOf(dl.GetHeader());
    if (!f.resumeHeaders.isEmpty() && !ContinuesAt(dl.GetHeader(), f.resume, f.held)) {
        const bool wholeFile = dl.statusCode() == 200;
        startOver(f);
        if (!wholeFile)
            return retryOrEnd(f, true, QStringLiteral("the resumed part does not fit"), result, true);
    }
    f.resumeHeaders.clear();
    const Body body = receiveBody(f.t, *f.file, firstPart);
    f.held += body.bytes;
    if (!f.t.engine.flags.IsDownloading) {
        result = stopped(f);
        return Step::Done;
    }
    if (body.end == BodyEnd::Complete && dl.failed()) {
        const bool resumes = f.resume.possible() && f.held > 0 && dl.transientFailure();
        if (resumes)
            f.resumeHeaders = ResumeHeaders(f.resume, f.held);
        return retryOrEnd(f, Retries::worth(dl, false), FailureText(dl), result, !resumes);
    }
    result = save(f, body.end);
    return Step::Done;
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
    const Transfer t = makeTransfer(engine, targetName, expectedSize, sizeUnknown);
    // A preview is looked at now or not at all: it is not asked again.
    Fetch f(t, address, pageAddress, targetName, moveAside, t.preview ? 0 : RetryCount());
    for (;;) {
        engine.flags.TransferPending = true;
        engine.inetDL.Execute(address, QStringLiteral("GET"), FileRequestHeaders(pageAddress) + f.resumeHeaders);
        TransferResult result;
        Step step = Step::Done;
        switch (awaitAnswer(engine)) {
        case Answer::Stopped:
            return stopped(f);
        case Answer::TimedOut:
            step = retryOrEnd(f, true, QStringLiteral("no answer within %1 s").arg(Limits::ResponseWaitMs / 1000.0),
                              result);
            break;
        case Answer::Failed:
            // A body cut off so soon that its end came with its headers: what came of it is kept
            // for a resume.
            if (!engine.flags.TransferPending && f.retries.left()) {
                step = takeAnswer(f, result);
                break;
            }
            step = retryOrEnd(f, Retries::worth(engine.inetDL, false), FailureText(engine.inetDL), result);
            break;
        case Answer::Arrived:
            step = takeAnswer(f, result);
            break;
        }
        if (step == Step::Done)
            return result;
    }
}
