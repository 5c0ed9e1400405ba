/*
 * Appends one timestamped line per notice to the operator's log under a mutex. The file is
 * reopened for each line, and appending is refused once the file has reached MaxBytes. Each line
 * goes out in one write, and a partial write to a regular file is truncated back to the size the
 * file had before.
 */
#include "server_noticelog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "server_files.h"

namespace exchange {
namespace {
std::string utcNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    // ISO 8601 UTC with a Z suffix, 20 characters for a four-digit year, well inside the 32-byte
    // buffer.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}
} // namespace

bool WriteWholeLine(int fd, const std::string &line)
{
    struct stat before {
    };
    // The size is taken before the write, so that a partial line can be cut back to where the file
    // ended before it.
    const bool regular = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    ssize_t written = -1;
    do
        written = ::write(fd, line.data(), line.size());
    while (written < 0 && errno == EINTR);
    if (written == ssize_t(line.size()))
        return true;
    // A full disk took part of the line: the next line must not continue it.
    if (written > 0 && regular) [[maybe_unused]]
        const int rc = ftruncate(fd, before.st_size);
    return false;
}

NoticeLog::Kept NoticeLog::append(const std::string &text, const std::string &client)
{
    const std::string line = utcNow() + '\t' + (m_keepAddresses ? client : "-") + '\t' + text + '\n';
    // The line is built before the lock is taken; the mutex keeps threads of this process from
    // interleaving their opens and writes.
    std::lock_guard lock(m_mutex);
    const int fd = OpenPrivateAppend(m_path);
    if (fd < 0)
        return Kept::Failed;
    struct stat info {
    };
    Kept kept = Kept::Failed;
    if (fstat(fd, &info) == 0)
        kept = info.st_size >= MaxBytes ? Kept::Full : WriteWholeLine(fd, line) ? Kept::Yes : Kept::Failed;
    ::close(fd);
    return kept;
}

} // namespace exchange
