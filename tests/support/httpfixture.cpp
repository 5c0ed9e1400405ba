/*
 * Runs a cpp-httplib server on its own thread and turns each fixture call into a GET route whose
 * path is matched literally. A pre-routing hook records every request under mutex before any route
 * answers, and the streaming fault routes count what they write in served. Handlers that wait
 * (hang, slow, stall, gated) all block on one condition variable. release() and the destructor
 * signal it. The destructor sets stopping first, so every waiting handler returns and the
 * listening thread can be joined.
 */
#include "support/httpfixture.h"

#include <QTimer>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <thread>

#include "core/eventwait.h"

// Shared between the test thread and the server's handler threads.
struct HttpFixture::Private {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards received and served.
    mutable std::mutex mutex;
    QList<Received> received;
    std::map<std::string, qint64> served;
    // Guards stopping, held and released; stopped wakes every waiting handler.
    mutable std::mutex stopMutex;
    std::condition_variable stopped;
    bool stopping = false;
    // A multiset, so two requests held on the same path each count. Released paths are never
    // removed, so once a path is released, later requests to it pass at once.
    std::multiset<std::string> held;
    std::set<std::string> released;

    // Waits up to ms or until the fixture stops; true when it stops.
    bool sleep(int ms)
    {
        std::unique_lock lock(stopMutex);
        // wait_for returns the predicate's value, so a timeout gives false, and a stop gives true,
        // even one that came before the call.
        return stopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    // Holds a request to path until it is released or the fixture stops; true when released.
    bool hold(const std::string &path)
    {
        std::unique_lock lock(stopMutex);
        // Erasing by this iterator later removes only this request's entry, so other holders of
        // the same path stay counted.
        const auto mark = held.insert(path);
        stopped.wait(lock, [&] { return stopping || released.count(path) > 0; });
        held.erase(mark);
        // If the path is released and the fixture stops as well, this still reports false.
        return !stopping;
    }

    // Sends body bytes for path and counts what went out.
    bool send(const std::string &path, httplib::DataSink &sink, const char *data, size_t n)
    {
        // A failed write means the client is gone. Returning false lets the provider end the
        // response, and nothing is counted for it.
        if (!sink.write(data, n))
            return false;
        std::lock_guard lock(mutex);
        served[path] += qint64(n);
        return true;
    }
};

namespace {
std::string str(const QString &s)
{
    return s.toStdString();
}

// Routes are matched as regular expressions; a fixture path is meant literally.
std::string literalPattern(const QString &path)
{
    std::string out;
    for (char c : path.toStdString()) {
        // Example: "/x.gif?v=1" becomes "/x\.gif\?v=1". The check runs on each byte of the UTF-8
        // form, so non-ASCII bytes are never escaped.
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

QString header(const httplib::Request &req, const char *name)
{
    return QString::fromStdString(req.get_header_value(name));
}
} // namespace

HttpFixture::HttpFixture() : d(std::make_unique<Private>())
{
    // Recorded before the answer goes out: a client may act on the answer before a logger would run.
    d->server.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &) {
        std::lock_guard lock(d->mutex);
        d->received.append(Received{QString::fromStdString(req.method), QString::fromStdString(req.path),
                                    header(req, "Referer"), header(req, "Accept"), header(req, "User-Agent"),
                                    QString::fromStdString(req.target), req.remote_port});
        // Unhandled lets the matching route, or the server's 404, answer next.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Headers and body go out as separate writes; without this every kept-alive request waits for a
    // delayed acknowledgement.
    d->server.set_tcp_nodelay(true);
    // Lets the system pick a free port on the loopback address and returns it.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // Waits for the listener, so a request sent right after construction finds the server
    // accepting.
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpFixture::~HttpFixture()
{
    {
        std::lock_guard lock(d->stopMutex);
        // Set under stopMutex before notify_all, so a handler about to wait sees it in its
        // predicate and no wakeup is lost.
        d->stopping = true;
    }
    d->stopped.notify_all();
    // With the waiting handlers woken first, the join does not sit out their 600000 ms waits.
    d->server.stop();
    d->thread.join();
}

int HttpFixture::port() const
{
    return d->port;
}

QString HttpFixture::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port) + path;
}

void HttpFixture::route(const QString &path, Handler handler)
{
    // Only GET requests reach this handler.
    d->server.Get(literalPattern(path), std::move(handler));
}

void HttpFixture::page(const QString &path, const QByteArray &html, const char *contentType)
{
    file(path, html, contentType);
}

void HttpFixture::file(const QString &path, const QByteArray &body, const char *contentType)
{
    const std::string content = body.toStdString();
    const std::string type = contentType;
    // Body and type are captured by value, so the caller's buffers may go away.
    route(path, [content, type](const httplib::Request &, httplib::Response &res) { res.set_content(content, type); });
}

void HttpFixture::serveDirectory(const QString &mount, const QString &dir)
{
    d->server.set_mount_point(str(mount), str(dir));
}

void HttpFixture::notFound(const QString &path, bool withContentLength)
{
    route(path, [withContentLength](const httplib::Request &, httplib::Response &res) {
        res.status = 404;
        if (withContentLength) {
            res.set_content("not here", "text/plain");
            return;
        }
        // A chunked provider sends no Content-Length, so this 404 ends only at its last chunk.
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink &sink) {
            sink.write("not here", 8);
            sink.done();
            return true;
        });
    });
}

void HttpFixture::withoutContentLength(const QString &path, const QByteArray &body)
{
    const std::string content = body.toStdString();
    route(path, [content](const httplib::Request &, httplib::Response &res) {
        res.set_chunked_content_provider("image/jpeg", [content](size_t, httplib::DataSink &sink) {
            sink.write(content.data(), content.size());
            sink.done();
            return true;
        });
    });
}

void HttpFixture::hang(const QString &path)
{
    route(path, [this](const httplib::Request &, httplib::Response &res) {
        // Waits up to ten minutes, or until the destructor wakes it; the 503 is set only after
        // that.
        d->sleep(600000);
        res.status = 503;
    });
}

void HttpFixture::slow(const QString &path, const QByteArray &body, int delayMs)
{
    const std::string content = body.toStdString();
    route(path, [this, content, delayMs](const httplib::Request &, httplib::Response &res) {
        // A stop cuts the delay short, but the body is still set.
        d->sleep(delayMs);
        res.set_content(content, "image/jpeg");
    });
}

void HttpFixture::redirect(const QString &path, const QString &target, int status)
{
    const std::string to = str(target);
    route(path, [to, status](const httplib::Request &, httplib::Response &res) { res.set_redirect(to, status); });
}

void HttpFixture::cutOff(const QString &path, qint64 announced)
{
    route(path, [announced](const httplib::Request &, httplib::Response &res) {
        // Example: with announced 1000, the call at offset 0 writes ten bytes and the call at
        // offset 10 returns false, so 990 announced bytes never come. These writes are not counted
        // in bytesServed.
        res.set_content_provider(size_t(announced), "image/jpeg", [](size_t offset, size_t, httplib::DataSink &sink) {
            if (offset > 0)
                return false; // closes the connection mid-body
            sink.write("0123456789", 10);
            return true;
        });
    });
}

void HttpFixture::huge(const QString &path, qint64 bytes, const char *contentType)
{
    const std::string type = contentType;
    const std::string key = str(path);
    route(path, [this, bytes, type, key](const httplib::Request &, httplib::Response &res) {
        // length is the count still owed: with 100000 bytes the first call sends 65536 and the
        // second the remaining 34464.
        res.set_content_provider(size_t(bytes), type, [this, key](size_t, size_t length, httplib::DataSink &sink) {
            static const std::string block(64 * 1024, 'x');
            return d->send(key, sink, block.data(), std::min(length, block.size()));
        });
    });
}

void HttpFixture::endless(const QString &path, const char *contentType)
{
    const std::string type = contentType;
    const std::string key = str(path);
    route(path, [this, type, key](const httplib::Request &, httplib::Response &res) {
        res.set_chunked_content_provider(type, [this, key](size_t, httplib::DataSink &sink) {
            // Bytes that do not compress, so the client receives as much as the server sends.
            static const std::string block = [] {
                std::string noise(64 * 1024, '\0');
                std::minstd_rand random(7);
                for (char &c : noise)
                    c = char('!' + random() % 90);
                return noise;
            }();
            return d->send(key, sink, block.data(), block.size());
        });
    });
}

void HttpFixture::stall(const QString &path, qint64 announced)
{
    const std::string key = str(path);
    route(path, [this, announced, key](const httplib::Request &, httplib::Response &res) {
        res.set_content_provider(size_t(announced), "image/jpeg",
                                 [this, key](size_t offset, size_t, httplib::DataSink &sink) {
                                     // Only the first call sends and counts ten bytes. Each later
                                     // call waits until the fixture stops, then returns false and
                                     // ends the connection short of announced.
                                     if (offset == 0)
                                         return d->send(key, sink, "0123456789", 10);
                                     d->sleep(600000);
                                     return false;
                                 });
    });
}

void HttpFixture::gated(const QString &path, const QByteArray &body)
{
    const std::string content = body.toStdString();
    const std::string key = str(path);
    route(path, [this, content, key](const httplib::Request &, httplib::Response &res) {
        // hold is false when the fixture stops, so a held request then gets 503 instead of the
        // body.
        if (d->hold(key))
            res.set_content(content, "image/jpeg");
        else
            res.status = 503;
    });
}

bool HttpFixture::holding(const QString &path) const
{
    std::lock_guard lock(d->stopMutex);
    return d->held.count(str(path)) > 0;
}

void HttpFixture::release(const QString &path)
{
    {
        std::lock_guard lock(d->stopMutex);
        // Inserted before notify_all so woken holders find the path in their predicate. The path
        // stays released for every later request.
        d->released.insert(str(path));
    }
    d->stopped.notify_all();
}

qint64 HttpFixture::bytesServed(const QString &path) const
{
    std::lock_guard lock(d->mutex);
    const auto it = d->served.find(str(path));
    // A path with no counted bytes reads as 0.
    return it == d->served.end() ? 0 : it->second;
}

bool HttpFixture::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    // The timer fires every 10 ms on this thread, which gives its event loop events to wake for,
    // so done() can be checked again even when only the server thread has changed anything.
    QTimer recheck;
    recheck.start(10);
    return WaitFor(done, timeoutMs);
}

QList<HttpFixture::Received> HttpFixture::received() const
{
    std::lock_guard lock(d->mutex);
    // A copy taken under the lock, so it does not change while the caller reads it.
    return d->received;
}

int HttpFixture::hits(const QString &path) const
{
    int n = 0;
    // Compares the decoded path, not target; each match adds one.
    for (const Received &r : received())
        n += r.path == path;
    return n;
}

void HttpFixture::clearReceived()
{
    std::lock_guard lock(d->mutex);
    d->received.clear();
}
