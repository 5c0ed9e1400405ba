#include "platform/curlmulti.h"

#include <algorithm>
#include <utility>

namespace {
// A notifier may be the one whose signal is being handled: it goes with the next turn of the loop.
void retire(std::unique_ptr<QSocketNotifier> &notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier.release()->deleteLater();
}
} // namespace

CurlMulti *CurlMulti::s_shared = nullptr;
int CurlMulti::s_users = 0;
int CurlMulti::s_connections = 1;

CurlMulti &CurlMulti::shared()
{
    if (!s_shared)
        s_shared = new CurlMulti;
    return *s_shared;
}

void CurlMulti::retain()
{
    ++s_users;
}

void CurlMulti::release()
{
    if (--s_users == 0)
        delete std::exchange(s_shared, nullptr);
}

CurlMulti::CurlMulti()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlMulti::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlMulti::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
    setLimits();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { action(CURL_SOCKET_TIMEOUT, 0); });
}

CurlMulti::~CurlMulti()
{
    // Requests still draining a rest nobody waits for end here.
    while (!m_added.empty()) {
        CURL *easy = m_added.begin()->first;
        CurlClient *client = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &client);
        remove(easy);
        client->transferDone(CURLE_ABORTED_BY_CALLBACK);
    }
    curl_multi_cleanup(m_multi);
}

void CurlMulti::add(CURL *easy, const QString &server)
{
    m_added.emplace(easy, server);
    Server &s = m_servers[server];
    s.waiting.push_back(easy);
    admit(s);
}

void CurlMulti::remove(CURL *easy)
{
    const auto added = m_added.find(easy);
    if (added == m_added.end())
        return;
    const QString server = std::move(added->second);
    m_added.erase(added);
    Server &s = m_servers[server];
    if (const auto waiting = std::find(s.waiting.begin(), s.waiting.end(), easy); waiting != s.waiting.end()) {
        s.waiting.erase(waiting);
    } else {
        curl_multi_remove_handle(m_multi, easy);
        --s.running;
        admit(s);
    }
    if (s.running == 0 && s.waiting.empty())
        m_servers.remove(server);
}

// libcurl keeps to the same numbers, so that a request admitted here finds a connection or stream.
void CurlMulti::setLimits()
{
    curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, long(s_connections));
    curl_multi_setopt(m_multi, CURLMOPT_MAX_CONCURRENT_STREAMS, long(s_connections));
}

// libcurl alone would bound only connections: with HTTP/2 it would open another connection once
// one carries its most streams. Holding requests back here keeps one connection per server and the
// limit's meaning, requests at once, under either protocol.
void CurlMulti::admit(Server &server)
{
    while (server.running < s_connections && !server.waiting.empty()) {
        CURL *easy = server.waiting.front();
        server.waiting.pop_front();
        ++server.running;
        curl_multi_add_handle(m_multi, easy);
    }
}

void CurlMulti::markProgressed(CurlClient *client)
{
    if (m_progressed.empty() || m_progressed.back() != client)
        m_progressed.emplace_back(client);
}

void CurlMulti::setConnectionsPerServer(int connections)
{
    s_connections = connections;
    if (!s_shared)
        return;
    s_shared->setLimits();
    for (Server &server : s_shared->m_servers)
        s_shared->admit(server);
}

int CurlMulti::onSocket(CURL *, curl_socket_t socket, int what, void *self, void *)
{
    static_cast<CurlMulti *>(self)->watch(socket, what);
    return 0;
}

int CurlMulti::onTimer(CURLM *, long timeoutMs, void *self)
{
    QTimer &timer = static_cast<CurlMulti *>(self)->m_timer;
    if (timeoutMs < 0)
        timer.stop();
    else
        timer.start(int(timeoutMs));
    return 0;
}

void CurlMulti::watch(curl_socket_t socket, int what)
{
    Watch &w = m_watches[socket];
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (!wantRead)
        retire(w.read);
    if (!wantWrite)
        retire(w.write);
    if (wantRead && !w.read) {
        w.read = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        connect(w.read.get(), &QSocketNotifier::activated, this,
                [this, socket] { action(socket, CURL_CSELECT_IN); });
    }
    if (wantWrite && !w.write) {
        w.write = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
        connect(w.write.get(), &QSocketNotifier::activated, this,
                [this, socket] { action(socket, CURL_CSELECT_OUT); });
    }
    if (what == CURL_POLL_REMOVE)
        m_watches.erase(socket);
}

void CurlMulti::action(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    report();
}

// Tells the clients what happened, now that libcurl's callbacks have returned: a client may then
// remove its handle, start another or wait in a nested event loop.
void CurlMulti::report()
{
    for (auto progressed = std::exchange(m_progressed, {}); QPointer<CurlClient> &client : progressed)
        if (client)
            client->progressed();
    int queued = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL *easy = message->easy_handle;
        const CURLcode result = message->data.result;
        CurlClient *client = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &client);
        // The client reads its outcome before it lets go of the handle.
        remove(easy);
        if (client)
            client->transferDone(result);
    }
}
