#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <curl/curl.h>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

// Something that runs one libcurl easy handle on the shared multi handle.
class CurlClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The transfer of the client's handle has ended with result; called outside libcurl's callbacks.
    virtual void transferDone(CURLcode result) = 0;
    // Data or headers arrived in libcurl's callbacks since the last call; called outside them.
    virtual void progressed() = 0;
};

// The program's one libcurl multi handle, driven from the Qt event loop by socket notifiers and a
// timer. Every transfer shares its connection cache, so requests to one server reuse connections
// (and share one HTTP/2 connection where the server offers it). The number of requests running at
// once to any one server is bounded: over HTTP/1.1 that is the number of its connections, over
// HTTP/2 the number of streams on its one connection. Requests beyond it wait here for their turn,
// in the order they came. It lives while anything may send requests: when the last user lets go,
// every connection closes.
class CurlMulti : public QObject
{
    Q_OBJECT
public:
    static CurlMulti &shared();
    static void retain();
    static void release();
    ~CurlMulti() override;

    // Starts the transfer of easy, whose CURLOPT_PRIVATE must be client, as soon as fewer requests to
    // server ("scheme://host:port") run than the limit allows.
    void add(CURL *easy, const QString &server);
    // Ends the transfer of easy at once; nothing of it is reported any more.
    void remove(CURL *easy);
    // Called from libcurl's data callbacks: client is told of it once they have returned.
    void markProgressed(CurlClient *client);
    // At most this many requests at once to one server (1 by default).
    static void setConnectionsPerServer(int connections);

private:
    CurlMulti();
    struct Server {
        int running = 0;
        std::deque<CURL *> waiting;
    };
    struct Watch {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };
    static int onSocket(CURL *easy, curl_socket_t socket, int what, void *self, void *);
    static int onTimer(CURLM *, long timeoutMs, void *self);
    void watch(curl_socket_t socket, int what);
    void action(curl_socket_t socket, int events);
    void report();
    void admit(Server &server);
    void setLimits();

    static CurlMulti *s_shared;
    static int s_users;
    static int s_connections;
    CURLM *m_multi;
    // Every handle added and not yet removed, running or waiting, with its server.
    std::unordered_map<CURL *, QString> m_added;
    // Servers with requests running or waiting.
    QHash<QString, Server> m_servers;
    QTimer m_timer;
    std::unordered_map<curl_socket_t, Watch> m_watches;
    std::vector<QPointer<CurlClient>> m_progressed;
};
