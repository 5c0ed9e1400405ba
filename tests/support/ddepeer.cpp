/*
 * Plays a browser's helper on a Unix socket for tests. The constructor binds and listens, opens a
 * wake pipe and starts a thread running serve(). For each connection, serve() reads one
 * newline-ended request, records it under the mutex and picks a reply: the fixed one, or the one
 * for the request's topic. It then sends the reply and closes, or keeps the socket open without
 * answering. The destructor writes to the pipe to end the thread, joins it and only then closes
 * descriptors and removes the socket file.
 */
#include "support/ddepeer.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/ddeclient.h"

void DdePeer::makeSocketDirectory()
{
    EXPECT_TRUE(MakeDdeSocketDirectory());
}

DdePeer::DdePeer(const QString &service, const QByteArray &reply, Behaviour behaviour)
    : m_reply(reply), m_behaviour(behaviour)
{
    makeSocketDirectory();
    m_path = QFile::encodeName(DdeSocketPath(service));
    const QByteArray &path = m_path;
    ::unlink(path.constData());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // address was zeroed and one byte is kept back, so sun_path always ends in a terminator.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A failure is reported as a test failure, but construction goes on.
    EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0) << path.constData();
    EXPECT_EQ(::listen(m_listener, 8), 0);
    EXPECT_EQ(::pipe(m_wake), 0);
    // Started last, once every field serve() reads is set.
    m_thread = std::thread([this] { serve(); });
}

// The delegated constructor has already started the thread, so the map is set under the lock that
// serve() also takes.
DdePeer::DdePeer(const QString &service, const QMap<QByteArray, QByteArray> &repliesByTopic)
    : DdePeer(service, QByteArray())
{
    std::lock_guard lock(m_mutex);
    m_byTopic = repliesByTopic;
}

// Joining before closing means the thread never polls or reads a descriptor that has already been
// closed.
DdePeer::~DdePeer()
{
    const char stop = 1;
    EXPECT_EQ(::write(m_wake[1], &stop, 1), 1);
    m_thread.join();
    for (int fd : {m_listener, m_wake[0], m_wake[1]})
        ::close(fd);
    ::unlink(m_path.constData());
}

QList<QByteArray> DdePeer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void DdePeer::serve()
{
    // Unanswered connections stay open until the peer stops, so a client waiting on them gets
    // neither data nor a close.
    QList<int> held;
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        ::poll(fds, 2, -1);
        if (fds[1].revents)
            break;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const QByteArray request = readRequest(fd);
        QByteArray reply = m_reply;
        {
            std::lock_guard lock(m_mutex);
            m_requests.append(request);
            if (!m_byTopic.isEmpty())
                reply = m_byTopic.value(request.left(request.indexOf('\t')).mid(request.indexOf('|') + 1));
        }
        if (m_behaviour == Behaviour::NeverAnswers) {
            held.append(fd);
            continue;
        }
        // Loops over partial sends; MSG_NOSIGNAL keeps a departed client from raising SIGPIPE.
        for (qsizetype sent = 0; sent < reply.size();) {
            const ssize_t n = ::send(fd, reply.constData() + sent, size_t(reply.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        ::close(fd);
    }
    for (int fd : held)
        ::close(fd);
}

// Reads one byte at a time so nothing past the line feed is taken. Five seconds of silence, a stop
// request or end of stream return what has arrived, without the line-feed check.
QByteArray DdePeer::readRequest(int fd)
{
    QByteArray line;
    char c = 0;
    while (!line.endsWith('\n')) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, 5000) <= 0 || fds[1].revents || ::read(fd, &c, 1) != 1)
            return line;
        line.append(c);
    }
    return line.chopped(1);
}
