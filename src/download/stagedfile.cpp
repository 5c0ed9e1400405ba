#include "download/stagedfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <utility>

namespace {
// Small writes cost a system call each; a chunk of 1 KiB per write() would dominate a large download.
constexpr qsizetype BufferBytes = 256 * 1024;
// Every this many bytes written, the disk is asked to start writing them.
constexpr qint64 WritebackBytes = 8 * 1024 * 1024;
// The usual permissions of a new file: these less the umask.
constexpr mode_t FileMode = 0666;

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Hidden, and no longer than the longest name the target may have.
QString hiddenName(const QString &dir)
{
    return dir + QStringLiteral("/.%1.part").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

// create makes the file under the path it is given: 0, or -1 with errno. The empty path when it
// failed for another reason than a taken name.
QString claimHiddenName(const QString &dir, const std::function<int(const QByteArray &)> &create)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = hiddenName(dir);
        if (create(encoded(path)) == 0)
            return path;
        if (errno != EEXIST)
            break;
    }
    return QString();
}

// An unnamed file can only be given a name through /proc by a process without special privileges.
bool canNameUnnamedFiles()
{
    static const bool procFd = ::access("/proc/self/fd", X_OK) == 0;
    return procFd;
}

// A file without a name in dir, or -1 where the file system or the kernel has none.
int openUnnamed(const QString &dir)
{
#ifdef O_TMPFILE
    if (canNameUnnamedFiles())
        return ::open(encoded(dir).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, FileMode);
#endif
    return -1;
}

int linkUnnamed(int fd, const QByteArray &path)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW);
}

bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}
} // namespace

StagedFile::StagedFile(const QString &target) : m_target(target)
{}

StagedFile::~StagedFile()
{
    discard();
}

bool StagedFile::open()
{
    const QFileInfo existing(m_target);
    if (existing.isDir())
        return fail(errorText(EISDIR));
    // A file the user has made read-only is not replaced.
    if (existing.exists() && !existing.isWritable())
        return fail(errorText(EACCES));
    m_dir = existing.absolutePath();
    m_fd = openUnnamed(m_dir);
    if (m_fd < 0) {
        m_tempPath = claimHiddenName(m_dir, [this](const QByteArray &path) {
            m_fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, FileMode);
            return m_fd < 0 ? -1 : 0;
        });
    }
    if (m_fd < 0)
        return fail(errorText(errno));
    m_buffer.reserve(BufferBytes);
    return true;
}

void StagedFile::write(const QByteArray &chunk)
{
    // A block as large as the buffer goes out as it is.
    if (m_buffer.isEmpty() && chunk.size() >= BufferBytes) {
        writeOut(chunk);
        return;
    }
    m_buffer.append(chunk);
    if (m_buffer.size() >= BufferBytes)
        flushBuffer();
}

void StagedFile::restart()
{
    m_buffer.resize(0);
    m_written = m_writebackStarted = 0;
    if (m_fd >= 0 && m_error.isEmpty() && (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0))
        fail(errorText(errno));
}

void StagedFile::moveAsideOnCommit(const QString &existing, const QString &aside)
{
    m_existing = existing;
    m_aside = aside;
}

bool StagedFile::commit()
{
    if (!complete()) {
        discard();
        return false;
    }
    // Only a complete file moves the existing one aside; one that cannot be put in place moves it
    // back.
    const bool moved = !m_existing.isEmpty() && !QFile::exists(m_aside) && QFile::rename(m_existing, m_aside);
    if (::rename(encoded(m_tempPath).constData(), encoded(m_target).constData()) == 0) {
        m_tempPath.clear();
        return true;
    }
    fail(errorText(errno));
    discard();
    if (moved)
        QFile::rename(m_aside, m_existing);
    return false;
}

// Writes what is gathered, gives an unnamed file its temporary name and closes it.
bool StagedFile::complete()
{
    flushBuffer();
    if (m_fd < 0 || !m_error.isEmpty())
        return false;
    if (m_tempPath.isEmpty()) {
        m_tempPath = claimHiddenName(m_dir, [this](const QByteArray &path) { return linkUnnamed(m_fd, path); });
        if (m_tempPath.isEmpty())
            return fail(errorText(errno));
    }
    // A file system that reports a failed write only when the file is closed (NFS) is heard here.
    if (::close(std::exchange(m_fd, -1)) != 0)
        return fail(errorText(errno));
    return true;
}

void StagedFile::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_tempPath.isEmpty())
        ::unlink(encoded(std::exchange(m_tempPath, QString())).constData());
}

void StagedFile::writeOut(const QByteArray &data)
{
    if (m_fd < 0 || !m_error.isEmpty())
        return;
    if (!writeAll(m_fd, data)) {
        fail(errorText(errno));
        return;
    }
    m_written += data.size();
    // Without it the whole file would wait in memory for the sync at the end of the run, and the
    // run for the disk. Only a hint: a file system that cannot do it syncs it all at the end.
    if (m_written - m_writebackStarted >= WritebackBytes) {
        ::sync_file_range(m_fd, m_writebackStarted, m_written - m_writebackStarted, SYNC_FILE_RANGE_WRITE);
        m_writebackStarted = m_written;
    }
}

void StagedFile::flushBuffer()
{
    writeOut(m_buffer);
    // resize keeps the allocation; clear would give it back.
    m_buffer.resize(0);
}

bool StagedFile::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}
