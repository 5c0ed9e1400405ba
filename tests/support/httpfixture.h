#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// The tests' one HTTP server: cpp-httplib on 127.0.0.1 and a free port, in its own thread.
// Routes are registered before or while it runs; every request is recorded.
class HttpFixture
{
public:
    struct Received {
        QString method;
        QString path;
        QString referer;
        QString accept;
        QString userAgent;
        // The request target as sent, before any decoding ("/a%20b.jpg").
        QString target;
        // The client's port: requests on one kept-alive connection share it.
        int remotePort = 0;
    };
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    HttpFixture();
    ~HttpFixture();

    int port() const;
    // "http://127.0.0.1:PORT" followed by path.
    QString url(const QString &path = QString()) const;

    void page(const QString &path, const QByteArray &html, const char *contentType = "text/html");
    void file(const QString &path, const QByteArray &body, const char *contentType = "image/jpeg");
    void route(const QString &path, Handler handler);
    // Serves a directory tree below mount ("/" for the root).
    void serveDirectory(const QString &mount, const QString &dir);

    // Fault routes.
    void notFound(const QString &path, bool withContentLength);
    void withoutContentLength(const QString &path, const QByteArray &body);
    // Never answers until the fixture stops.
    void hang(const QString &path);
    // Answers after delayMs.
    void slow(const QString &path, const QByteArray &body, int delayMs);
    void redirect(const QString &path, const QString &target, int status = 302);
    // Announces a length, sends a few bytes and closes the connection.
    void cutOff(const QString &path, qint64 announced);
    // A body of the given size, generated on the fly.
    void huge(const QString &path, qint64 bytes, const char *contentType = "image/jpeg");
    // A body without length that never ends; the server sends until the client goes away.
    void endless(const QString &path, const char *contentType = "text/html");
    // Announces a length, sends a few bytes and then nothing until the fixture stops.
    void stall(const QString &path, qint64 announced);
    // Holds every request until release(path), then answers with body.
    void gated(const QString &path, const QByteArray &body);
    // True while a request to a gated path is being held.
    bool holding(const QString &path) const;
    void release(const QString &path);
    // Body bytes the server has handed to the network so far for huge, endless and stall routes.
    qint64 bytesServed(const QString &path) const;

    // Waits, handling events, until done() holds; for conditions that change on the server's thread,
    // which sends the waiting event loop nothing to wake it. False after timeoutMs.
    static bool waitUntil(const std::function<bool()> &done, int timeoutMs = 30000);

    QList<Received> received() const;
    int hits(const QString &path) const;
    void clearReceived();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
