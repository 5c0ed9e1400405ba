/*
 * Serves scripted HTTP answers on a loopback port so tests can see how clients deal with odd
 * servers. Answers can be slow, hang, or end in a reset. One acceptor thread polls the listener
 * and starts a thread per connection. Each connection thread reads the request head, records it
 * under the path and sends the route chosen by how many requests that path has already had. The
 * shared stopping flag and condition variable cut short every wait, and the destructor joins all
 * threads before closing the listener.
 */
#include "support/faultserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// routes is filled only by the constructor and read by connection threads without the lock;
// requests, connections and stopping are shared under mutex.
struct FaultServer::Private {
    // Several routes may share a path; they answer that path's requests in turn.
    std::map<std::string, std::vector<FaultRoute>> routes;
    // Per path: the heads received, in order.
    std::map<std::string, std::vector<std::string>> requests;
    int listener = -1;
    int port = 0;
    std::thread acceptor;
    std::vector<std::thread> connections;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;

    // Waits up to ms or until the server stops; true when it stops.
    bool sleep(int ms)
    {
        std::unique_lock lock(mutex);
        return stopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    void acceptLoop();
    void answer(int socket);
    void send(int socket, const FaultRoute &route);
};

namespace {
// Retries partial sends; false once the peer stops taking bytes.
bool writeAll(int socket, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(socket, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The whole request head; empty when it never arrives.
std::string requestHead(int socket)
{
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        head.append(buffer, size_t(n));
    }
    return head.substr(0, head.find("\r\n\r\n") + 2);
}

// The path of the request line.
std::string requestPath(const std::string &head)
{
    const size_t start = head.find(' ');
    const size_t end = head.find(' ', start + 1);
    return start == std::string::npos || end == std::string::npos ? std::string()
                                                                  : head.substr(start + 1, end - start - 1);
}

// A linger time of zero makes close send a reset instead of an orderly shutdown.
void resetAndClose(int socket)
{
    const linger abort{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(socket);
}
} // namespace

// Polling in 50 ms turns means the stop flag is seen within about 50 ms even when no client
// connects.
void FaultServer::Private::acceptLoop()
{
    for (;;) {
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) > 0) {
            const int socket = ::accept(listener, nullptr, nullptr);
            if (socket >= 0) {
                std::lock_guard lock(mutex);
                connections.emplace_back([this, socket] { answer(socket); });
            }
        }
        std::lock_guard lock(mutex);
        if (stopping)
            return;
    }
}

// served counts the earlier requests for this path before this one is added. A head that never
// arrived is not recorded but still gets an answer.
void FaultServer::Private::answer(int socket)
{
    const std::string head = requestHead(socket);
    const std::string path = requestPath(head);
    const auto route = routes.find(path);
    size_t served = 0;
    {
        std::lock_guard lock(mutex);
        std::vector<std::string> &heads = requests[path];
        served = heads.size();
        if (!head.empty())
            heads.push_back(head);
    }
    if (route == routes.end()) {
        static const char notFound[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        writeAll(socket, notFound, sizeof notFound - 1);
        ::close(socket);
        return;
    }
    // The nth request uses the nth route and the last one repeats; with two routes, requests 1, 2
    // and 3 get routes 0, 1 and 1.
    send(socket, route->second.at(std::min(served, route->second.size() - 1)));
}

// With a byte delay the body goes out one byte at a time, and stopping ends the trickle. Hang
// holds the connection open for up to ten minutes or until the server stops.
void FaultServer::Private::send(int socket, const FaultRoute &route)
{
    bool open = writeAll(socket, route.head.constData(), size_t(route.head.size()));
    if (route.byteDelayMs == 0) {
        open = open && writeAll(socket, route.body.constData(), size_t(route.body.size()));
    } else {
        for (qsizetype i = 0; open && i < route.body.size(); ++i)
            open = !sleep(route.byteDelayMs) && writeAll(socket, route.body.constData() + i, 1);
    }
    if (route.end == FaultEnd::Hang && open)
        sleep(600000);
    if (route.end == FaultEnd::Reset)
        resetAndClose(socket);
    else
        ::close(socket);
}

// Binds to loopback with port 0 and reads the port the system gave back; the acceptor starts only
// after routes are complete.
FaultServer::FaultServer(const QList<FaultRoute> &routes) : d(std::make_unique<Private>())
{
    for (const FaultRoute &route : routes)
        d->routes["/" + std::string(route.name)].push_back(route);
    d->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(d->listener, reinterpret_cast<sockaddr *>(&address), length);
    ::listen(d->listener, 16);
    ::getsockname(d->listener, reinterpret_cast<sockaddr *>(&address), &length);
    d->port = ntohs(address.sin_port);
    d->acceptor = std::thread([this] { d->acceptLoop(); });
}

// The acceptor is joined first, so no connection thread is added while the rest are being joined.
FaultServer::~FaultServer()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->stopped.notify_all();
    d->acceptor.join();
    for (std::thread &connection : d->connections)
        connection.join();
    ::close(d->listener);
}

QString FaultServer::url(const QString &name) const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(d->port) + name;
}

// Returns a copy of the heads taken under the lock; a path never asked for gives an empty list.
QList<QByteArray> FaultServer::requests(const QString &name) const
{
    std::lock_guard lock(d->mutex);
    QList<QByteArray> heads;
    const auto found = d->requests.find("/" + name.toStdString());
    if (found != d->requests.end())
        for (const std::string &head : found->second)
            heads.append(QByteArray::fromStdString(head));
    return heads;
}

// Matches the name right before the colon, whatever its case; trimmed() removes the '\r' left by
// splitting on '\n'.
QByteArray FaultServer::headerValue(const QByteArray &head, const char *name)
{
    const QByteArray prefix = QByteArray(name).toLower() + ':';
    for (const QByteArray &line : head.split('\n'))
        if (line.toLower().startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return QByteArray();
}
