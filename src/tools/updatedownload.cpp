#include "tools/updatedownload.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

#include "core/appdir.h"
#include "core/constants.h"
#include "core/eventwait.h"
#include "engine/engine.h"
#include "engine/foundsizes.h"
#include "scan/headerprobe.h"
#include "tools/updatecheck.h"

namespace {
constexpr char DirectoryPrefix[] = "vttmp-";
constexpr int WriteBlock = 256 * 1024;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// A directory this user made and nobody else can write: only then are its entries the user's.
bool isPrivateDirectory(int fd)
{
    struct stat info {
    };
    return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// Removes an installer directory and the installer in it; one that is not the user's private
// directory, or holds anything else, stays.
void removeInstallerDirectory(const QString &path, int dir)
{
    if (dir < 0 || !isPrivateDirectory(dir))
        return;
    unlinkat(dir, InstallerName, 0);
    rmdir(encoded(path).constData());
}

// What an earlier attempt left: an installer of the former single-file layout and directories.
void removeLeftovers(const QString &parent)
{
    QFile::remove(parent + u'/' + QLatin1String(InstallerName));
    const QStringList left =
        QDir(parent).entryList({QLatin1String(DirectoryPrefix) + u'*'}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QString &name : left) {
        const QString path = parent + u'/' + name;
        const int dir = open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        removeInstallerDirectory(path, dir);
        if (dir >= 0)
            close(dir);
    }
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

QByteArray sha256Of(int fd)
{
    QCryptographicHash sha256(QCryptographicHash::Sha256);
    QByteArray block(WriteBlock, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, block.data(), size_t(block.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0)
            return sha256.result().toHex();
        sha256.addData(QByteArrayView(block.constData(), n));
        at += n;
    }
}

bool sameFile(int a, int b)
{
    struct stat first {
    }, second{};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}
} // namespace

InstallerFile::~InstallerFile()
{
    if (!m_started)
        discard();
    for (int fd : {m_file, m_dir})
        if (fd >= 0)
            close(fd);
}

bool InstallerFile::create()
{
    QByteArray name =
        encoded(WritableApplicationDirectory() + u'/' + QLatin1String(DirectoryPrefix) + QLatin1String("XXXXXX"));
    if (!mkdtemp(name.data()))
        return false;
    m_dirPath = QFile::decodeName(name);
    m_dir = open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // The name might have been given another directory between its making and its opening.
    if (m_dir < 0 || !isPrivateDirectory(m_dir))
        return false;
    m_file = openat(m_dir, InstallerName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    return m_file >= 0;
}

bool InstallerFile::write(const QByteArray &chunk)
{
    m_size += chunk.size();
    m_failed = m_failed || m_file < 0 || m_verified || m_size > InstallerMaxBytes;
    if (m_failed)
        return false;
    m_buffer += chunk;
    return m_buffer.size() < WriteBlock || flush();
}

bool InstallerFile::flush()
{
    m_failed = m_failed || !writeAll(m_file, m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
    return !m_failed;
}

bool InstallerFile::verify(const QByteArray &sha256)
{
    if (m_file < 0 || m_verified || !flush())
        return false;
    // The directory is the user's alone, so its entry is still the file that was written; it is
    // opened afresh for reading, which a program needs to be started, and checked as it is now.
    const int reading = openat(m_dir, InstallerName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool same = reading >= 0 && sameFile(reading, m_file);
    close(m_file);
    m_file = reading;
    m_verified = same && !sha256.isEmpty() && sha256Of(m_file) == sha256;
    return m_verified;
}

bool InstallerFile::start()
{
    if (!m_verified)
        return false;
    // The program started is the open file itself, passed down to the new process.
    const int flags = fcntl(m_file, F_GETFD);
    fcntl(m_file, F_SETFD, flags & ~FD_CLOEXEC);
    m_started = QProcess::startDetached(QStringLiteral("/proc/self/fd/%1").arg(m_file), {QStringLiteral("/SILENT")},
                                        WritableApplicationDirectory());
    fcntl(m_file, F_SETFD, flags);
    if (!m_started)
        discard();
    return m_started;
}

QString InstallerFile::path() const
{
    return m_dirPath.isEmpty() ? QString() : m_dirPath + u'/' + QLatin1String(InstallerName);
}

void InstallerFile::discard()
{
    removeInstallerDirectory(m_dirPath, m_dir);
    m_verified = false;
}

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

// The length the installer's own answer announced, if it announced one.
std::optional<qint64> announcedLength(const Engine &engine)
{
    bool announced = false;
    const qint64 length = SizeToBytes(ContentLengthOrHeader(engine.inetDL.GetHeader()), &announced);
    return announced ? std::optional(length) : std::nullopt;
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
    // An error page is never the installer, and one announced too large is not taken at all.
    const bool arrived = !flags.TransferPending && flags.IsDownloading && !dl.failed() && dl.statusCode() < 400 &&
                         announcedLength(engine).value_or(0) <= InstallerMaxBytes;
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

// Receives the body into the installer file; false as soon as it cannot take more.
bool receiveBody(Engine &engine, InstallerFile &file, const std::function<void(int)> &showPercent)
{
    for (QByteArray chunk = engine.inetDL.GetChunk(Limits::ChunkSize); !chunk.isEmpty();
         chunk = engine.inetDL.GetChunk(Limits::ChunkSize)) {
        if (!file.write(chunk))
            return false;
        if (const std::optional<int> percent = percentOf(file.size(), engine.scan.HeaderText))
            showPercent(*percent);
    }
    return true;
}

UpdateDownload saveVerified(Engine &engine, const UpdateOffer &offer, InstallerFile &file,
                            const std::function<void(int)> &showPercent)
{
    if (!file.create())
        return UpdateDownload::Failed;
    const bool received = receiveBody(engine, file, showPercent);
    if (!engine.flags.IsDownloading)
        return UpdateDownload::Stopped;
    const bool whole =
        received && !engine.inetDL.failed() && announcedLength(engine).value_or(file.size()) == file.size();
    return whole && file.verify(offer.sha256.toLatin1()) ? UpdateDownload::Verified : UpdateDownload::Failed;
}
} // namespace

UpdateDownload DownloadUpdate(Engine &engine, const UpdateOffer &offer, InstallerFile &installer,
                              const std::function<void(int)> &showPercent)
{
    removeLeftovers(WritableApplicationDirectory());
    if (offer.sha256.isEmpty())
        return UpdateDownload::Failed;
    requestLength(engine, offer.installerUrl);
    if (!engine.flags.IsDownloading)
        return UpdateDownload::Stopped;
    const bool arrived = awaitTransfer(engine, offer.installerUrl);
    if (!engine.flags.IsDownloading)
        return UpdateDownload::Stopped;
    const UpdateDownload result =
        arrived ? saveVerified(engine, offer, installer, showPercent) : UpdateDownload::Failed;
    engine.inetDL.Cancel();
    return result;
}
