#include "tools/updatedownload.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/appdir.h"
#include "core/constants.h"
#include "core/eventwait.h"
#include "download/stagedfile.h"
#include "engine/engine.h"
#include "engine/foundsizes.h"
#include "scan/headerprobe.h"
#include "tools/updatecheck.h"

namespace {
QString requestHeaders(const char *purpose)
{
    return QLatin1String("Accept: */*\r\nReferer: Vantrel UpdateWizard ") + QLatin1String(purpose) +
           QLatin1String("\r\n\r\n");
}

// The announced length of the installer, kept in HeaderText by inetHeader's state handler.
void requestLength(Engine &engine, const QString &address)
{
    ScanState &scan = engine.scan;
    HttpTransfer &inet = engine.inetHeader;
    bool failed = false;
    const QMetaObject::Connection onState =
        QObject::connect(&inet, &HttpTransfer::StateChanged, &inet, [&engine, &failed](int state) {
            failed = failed || state == TransferState::Error;
            HeaderStateChanged(engine, state);
        });
    scan.HeaderText.clear();
    scan.HeaderPending = true;
    inet.Execute(address, QStringLiteral("GET"), requestHeaders("GettingHeader"));
    WaitFor([&] { return ((!scan.HeaderPending || failed) && !inet.StillExecuting()) || !engine.flags.IsDownloading; },
            Limits::ResponseWaitMs);
    scan.HeaderPending = false;
    QObject::disconnect(onState);
}

// True when the installer's answer has arrived and its body can be read.
bool awaitTransfer(Engine &engine, const QString &address)
{
    ProgramFlags &flags = engine.flags;
    HttpTransfer &dl = engine.inetDL;
    const QMetaObject::Connection onState =
        QObject::connect(&dl, &HttpTransfer::StateChanged, &dl, [&flags](int state) {
            if (state == TransferState::ResponseCompleted)
                flags.TransferPending = false;
        });
    flags.TransferPending = true;
    dl.Execute(address, QStringLiteral("GET"), requestHeaders("DownloadFile"));
    WaitFor([&] { return (!flags.TransferPending && !dl.StillExecuting()) || !flags.IsDownloading || dl.failed(); },
            Limits::ResponseWaitMs);
    QObject::disconnect(onState);
    // An error page is never the installer.
    const bool arrived = !flags.TransferPending && flags.IsDownloading && !dl.failed() && dl.statusCode() < 400;
    flags.TransferPending = false;
    return arrived;
}

// The share of length received, to the nearest whole per cent within 0 to 100; none without a
// usable length.
std::optional<int> percentOf(qint64 received, const QString &length)
{
    bool ok = false;
    const qint64 total = SizeToBytes(length, &ok);
    if (!ok || total <= 0)
        return std::nullopt;
    return int(std::clamp(std::nearbyint(100.0 * double(received) / double(total)), 0.0, 100.0));
}

// Receives the body into the staged file; its SHA-256 and length come back for the check.
QByteArray receiveBody(Engine &engine, StagedFile &file, qint64 &received, const std::function<void(int)> &showPercent)
{
    QCryptographicHash sha256(QCryptographicHash::Sha256);
    received = 0;
    for (QByteArray chunk = engine.inetDL.GetChunk(Limits::ChunkSize); !chunk.isEmpty();
         chunk = engine.inetDL.GetChunk(Limits::ChunkSize)) {
        file.write(chunk);
        sha256.addData(chunk);
        received += chunk.size();
        if (const std::optional<int> percent = percentOf(received, engine.scan.HeaderText))
            showPercent(*percent);
    }
    return sha256.result().toHex();
}

// The length the installer's own answer announced, if it announced one, must be what arrived.
bool lengthMatches(const Engine &engine, qint64 received)
{
    bool announced = false;
    const qint64 length = SizeToBytes(ContentLengthOrHeader(engine.inetDL.GetHeader()), &announced);
    return !announced || length == received;
}

bool makeExecutable(const QString &path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

UpdateDownload saveVerified(Engine &engine, const UpdateOffer &offer, const std::function<void(int)> &showPercent)
{
    StagedFile file(InstallerPath());
    if (!file.open())
        return UpdateDownload::Failed;
    qint64 received = 0;
    const QByteArray sha256 = receiveBody(engine, file, received, showPercent);
    if (!engine.flags.IsDownloading)
        return UpdateDownload::Stopped;
    const bool whole = !engine.inetDL.failed() && lengthMatches(engine, received);
    if (!whole || sha256 != offer.sha256.toLatin1() || !file.commit())
        return UpdateDownload::Failed;
    if (makeExecutable(InstallerPath()))
        return UpdateDownload::Verified;
    QFile::remove(InstallerPath());
    return UpdateDownload::Failed;
}
} // namespace

QString InstallerPath()
{
    return WritableApplicationDirectory() + u'/' + QLatin1String(InstallerName);
}

UpdateDownload DownloadUpdate(Engine &engine, const UpdateOffer &offer, const std::function<void(int)> &showPercent)
{
    // An installer left from an earlier attempt is never the one started.
    QFile::remove(InstallerPath());
    if (offer.sha256.isEmpty())
        return UpdateDownload::Failed;
    requestLength(engine, offer.installerUrl);
    if (!engine.flags.IsDownloading)
        return UpdateDownload::Stopped;
    const bool arrived = awaitTransfer(engine, offer.installerUrl);
    if (!engine.flags.IsDownloading)
        return UpdateDownload::Stopped;
    const UpdateDownload result = arrived ? saveVerified(engine, offer, showPercent) : UpdateDownload::Failed;
    engine.inetDL.Cancel();
    return result;
}

bool StartInstaller(const QString &path)
{
    if (QProcess::startDetached(path, {QStringLiteral("/SILENT")}, QFileInfo(path).absolutePath()))
        return true;
    QFile::remove(path);
    return false;
}
