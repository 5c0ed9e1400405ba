/*
 * Serves one local stream socket per service. listen binds the socket file, and accept takes each
 * waiting connection that PeerIsUser admits. readRequest passes the first line's topic and item to
 * the handler, whose Answer writes at most one line and disconnects. Each connection is deleted
 * RequestWaitMs after it was accepted, answered or not, so an Answer called later does nothing.
 * close removes the socket file only while it is still the one listen made.
 */
#include "addressservice.h"

#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariant>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/ddeclient.h"

namespace {
// Gives 0 for a path that is missing or is not a socket, and close treats 0 as no file of its own.
quint64 inodeOf(const QByteArray &path)
{
    struct stat st {
    };
    return ::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) ? quint64(st.st_ino) : 0;
}
} // namespace

AddressService::AddressService(const QString &service, Handler handler, QObject *parent)
    : QObject(parent), m_service(service), m_handler(std::move(handler)),
      m_path(QFile::encodeName(DdeSocketPath(service)))
{}

AddressService::~AddressService()
{
    close();
}

bool AddressService::listen()
{
    if (isListening())
        return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps its last byte as the terminating zero, so a path of sizeof sun_path
    // bytes or more is refused.
    if (m_path.isEmpty() || size_t(m_path.size()) >= sizeof address.sun_path || !MakeDdeSocketDirectory())
        return false;
    std::memcpy(address.sun_path, m_path.constData(), size_t(m_path.size()));
    // The unlink below takes the name over from any older helper, since bind would fail while a
    // file holds the path.
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ::unlink(m_path.constData());
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_fd, 16) != 0) {
        close();
        return false;
    }
    m_inode = inodeOf(m_path);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &AddressService::accept);
    return true;
}

void AddressService::close()
{
    if (m_fd < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    // A socket file that a newer helper has put at the path has another inode and stays.
    if (m_inode != 0 && inodeOf(m_path) == m_inode)
        ::unlink(m_path.constData());
    m_inode = 0;
}

void AddressService::accept()
{
    // Drains all pending connections in one activation; the non-blocking accept4 fails once none
    // is left.
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!PeerIsUser(fd)) {
            ::close(fd);
            continue;
        }
        auto *socket = new QLocalSocket(this);
        socket->setSocketDescriptor(fd);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(RequestWaitMs, socket, &QObject::deleteLater);
        readRequest(socket);
    }
}

void AddressService::readRequest(QLocalSocket *socket)
{
    if (socket->property("asked").toBool())
        return;
    if (!socket->canReadLine()) {
        // A peer that has sent more than MaxRequestBytes without a line feed is dropped instead of
        // buffered further.
        if (socket->bytesAvailable() > MaxRequestBytes)
            socket->deleteLater();
        return;
    }
    socket->setProperty("asked", true);
    QByteArray line = socket->readLine(MaxRequestBytes + 1).trimmed();
    const QString request = QString::fromUtf8(line);
    const QString topic = request.section(u'\t', 0, 0);
    const QString item = request.section(u'\t', 1);
    const QPointer<QLocalSocket> guarded(socket);
    const Answer answer = [guarded](const QByteArray &reply) {
        if (!guarded)
            return;
        if (!reply.isEmpty())
            guarded->write(reply + '\n');
        guarded->disconnectFromServer();
    };
    // A request for another service gets no reply. The handler gets the topic after the first '|',
    // e.g. "Topic" for "S|Topic", and the item after the first tab.
    if (topic.section(u'|', 0, 0) != m_service) {
        answer({});
        return;
    }
    m_handler(topic.section(u'|', 1), item, answer);
}
