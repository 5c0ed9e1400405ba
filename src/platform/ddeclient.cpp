/*
 * Sends one request line to a local helper over a Unix-domain socket and reads one reply line
 * back. Nothing is sent until three checks pass: the service name is plain, the socket directory
 * is private to the user, and the peer runs as the user. One deadline, made before connecting,
 * covers both sending and reading. Every wait goes through poll on a non-blocking socket, so no
 * step blocks past the deadline, and Socket closes the descriptor on every return path.
 */
#include "platform/ddeclient.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/textfile.h"

namespace {
class Socket
{
public:
    Socket() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool connectTo(int fd, const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room in sun_path for the terminating zero that the zeroed address
    // provides.
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // A listener whose backlog is full counts as absent, as a refused connection does.
    return ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
}

// Waits for the socket to become ready; false at the deadline.
bool waitReady(int fd, short events, const QDeadlineTimer &deadline)
{
    pollfd p{fd, events, 0};
    for (;;) {
        // Each poll waits at most a minute, and the deadline is checked again after a quiet wait.
        // An interrupted poll simply waits again.
        const int result = ::poll(&p, 1, int(std::min<qint64>(deadline.remainingTime(), 60000)));
        if (result > 0)
            return true;
        if (result < 0 && errno != EINTR)
            return false;
        if (result == 0 && deadline.hasExpired())
            return false;
    }
}

DdeStatus sendAll(int fd, const QByteArray &bytes, const QDeadlineTimer &deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (!waitReady(fd, POLLOUT, deadline))
            return DdeStatus::TimedOut;
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return DdeStatus::Malformed;
        // A would-block or interrupted send (n of -1) adds nothing and the loop waits again. A
        // partial send advances by what went out.
        sent += std::max<ssize_t>(n, 0);
    }
    return DdeStatus::Answered;
}

// Reads up to the first line feed, or to the peer's close when it sends none.
DdeReply readLine(int fd, const QDeadlineTimer &deadline, qsizetype maxBytes)
{
    QByteArray buffer;
    char chunk[4096];
    for (;;) {
        if (!waitReady(fd, POLLIN, deadline))
            return {DdeStatus::TimedOut, {}};
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n < 0)
            return {DdeStatus::Malformed, {}};
        buffer.append(chunk, n);
        const qsizetype end = buffer.indexOf('\n');
        QByteArray line = end >= 0 ? buffer.left(end) : buffer;
        // The reply is refused as soon as the line grows past maxBytes, even before its line feed
        // arrives. A close with nothing read is Malformed, but a close after some bytes returns
        // them as the line.
        if (line.size() > maxBytes || (n == 0 && end < 0 && line.isEmpty()))
            return {DdeStatus::Malformed, {}};
        if (end < 0 && n > 0)
            continue;
        if (line.endsWith('\r'))
            line.chop(1);
        return {DdeStatus::Answered, DecodeText(line)};
    }
}
} // namespace

QString DdeSocketDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1String("/vantrel");
}

// Someone who can open the directory could stand in for any browser.
bool IsPrivateDirectory(const QString &dir)
{
    struct stat st {
    };
    // lstat is used so that a symbolic link to a directory does not pass. The 077 mask demands no
    // group or other permission bits at all.
    return ::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

bool MakeDdeSocketDirectory()
{
    const QByteArray dir = QFile::encodeName(DdeSocketDirectory());
    // The runtime directory itself is the user's alone; its absence is the system's to mend.
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateDirectory(DdeSocketDirectory());
}

// The credentials are those the peer had when it began to listen, or when it connected.
bool PeerIsUser(int fd)
{
    struct ucred cred {
    };
    socklen_t length = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == ::getuid();
}

QString DdeSocketPath(const QString &service)
{
    // One to 64 characters; since "/" is excluded and the first character cannot be ".", the path
    // cannot leave the directory.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,63}$"));
    if (!plainName.match(service).hasMatch())
        return {};
    return DdeSocketDirectory() + u'/' + service + QLatin1String(".dde");
}

DdeReply DdeRequest(const QString &linkTopic, const QString &item, int timeoutMs, qsizetype maxReplyBytes)
{
    // The service is the text before the first "|"; the whole link topic still goes into the
    // request.
    const QString path = DdeSocketPath(linkTopic.section(u'|', 0, 0));
    const QString request = linkTopic + u'\t' + item;
    // A line feed would end the request early, and a tab in topic or item would shift the split
    // point. Such input is answered NoService before connecting.
    if (path.isEmpty() || request.contains(u'\n') || linkTopic.contains(u'\t') || item.contains(u'\t'))
        return {DdeStatus::NoService, {}};
    if (!IsPrivateDirectory(DdeSocketDirectory()))
        return {DdeStatus::Refused, {}};
    const QDeadlineTimer deadline(timeoutMs);
    Socket socket;
    if (socket.fd() < 0 || !connectTo(socket.fd(), QFile::encodeName(path)))
        return {DdeStatus::NoService, {}};
    if (!PeerIsUser(socket.fd()))
        return {DdeStatus::Refused, {}};
    const DdeStatus sent = sendAll(socket.fd(), (request + u'\n').toUtf8(), deadline);
    if (sent != DdeStatus::Answered)
        return {sent, {}};
    return readLine(socket.fd(), deadline, maxReplyBytes);
}
