/*
 * Runs one request, already read in full, through httplib's request handling without a socket.
 * RequestStream hands the request bytes to httplib's reads and gathers everything httplib writes,
 * and answer returns what was gathered as the complete response. The stream keeps references to
 * request and peer, so it must not outlive the call that made it.
 */
#include "server_http.h"

#include <algorithm>
#include <cstring>

namespace exchange {
namespace {
// A request held in memory as the stream httplib reads from; what it writes is gathered.
class RequestStream : public httplib::Stream
{
public:
    RequestStream(const std::string &request, const std::string &peer) : m_request(request), m_peer(peer) {}

    // Stays readable until every request byte has been handed out; after that, read returns 0, as
    // a socket does at the end of its stream.
    bool is_readable() const override { return m_read < m_request.size(); }
    bool is_writable() const override { return true; }

    ssize_t read(char *ptr, size_t size) override
    {
        const std::size_t n = std::min(size, m_request.size() - m_read);
        std::memcpy(ptr, m_request.data() + m_read, n);
        m_read += n;
        return ssize_t(n);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        m_written.append(ptr, size);
        return ssize_t(size);
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        // httplib sees the front's peer text as the remote address, with port 0.
        ip = m_peer;
        port = 0;
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        ip.clear();
        port = 0;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string &written() { return m_written; }

private:
    const std::string &m_request;
    const std::string &m_peer;
    std::size_t m_read = 0;
    std::string m_written;
};
} // namespace

std::string ExchangeHttp::answer(const std::string &request, const std::string &peer, bool last, bool &keepOpen)
{
    RequestStream stream(request, peer);
    bool clientCloses = false;
    // last is passed as whether the connection closes after this answer, and clientCloses comes
    // back set when httplib finds that the connection is to close.
    process_request(stream, last, clientCloses, nullptr);
    keepOpen = !last && !clientCloses;
    return std::move(stream.written());
}

} // namespace exchange
