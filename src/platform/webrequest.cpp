#include "platform/webrequest.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <cstring>
#include <unistd.h>

#include "core/constants.h"
#include "core/eventwait.h"
#include "core/programend.h"
#include "platform/bodyend.h"
#include "platform/httprequest.h"
#include "platform/httpresponse.h"

namespace {
// A download's body waits here for read(); beyond it the server is held back.
constexpr qint64 StreamBufferBytes = 16 * 1024 * 1024;
// What libcurl hands over per call: large blocks keep the per-byte cost low.
constexpr long ReceiveBlockBytes = 512 * 1024;

// Servers that answered a HEAD probe badly: their probes ask with GET from then on.
QSet<QString> &getOnlyServers()
{
    static QSet<QString> servers;
    return servers;
}

std::unique_ptr<QTemporaryFile> spillFile(const QString &directory)
{
    return std::make_unique<QTemporaryFile>(directory + QLatin1String("/.vantrel-XXXXXX"));
}

QString serverOf(const QString &address)
{
    const QUrl url = RequestUrl(address);
    return url.scheme() + QLatin1String("://") + url.authority();
}

// The certificates to trust are the system's unless SSL_CERT_FILE or SSL_CERT_DIR name others, as
// for the TLS library's own tools.
void setTrustedCertificates(CURL *e)
{
    static const QByteArray file = qgetenv("SSL_CERT_FILE");
    static const QByteArray dir = qgetenv("SSL_CERT_DIR");
    if (!file.isEmpty())
        curl_easy_setopt(e, CURLOPT_CAINFO, file.constData());
    if (!dir.isEmpty())
        curl_easy_setopt(e, CURLOPT_CAPATH, dir.constData());
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Failures of the network that asking again may cure; a refused redirect, a body over its cap or a
// file that cannot be written end as a write error and are final.
bool transientResult(CURLcode result)
{
    switch (result) {
    case CURLE_OK: // ended in order, but before the body's announced end
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return true;
    default:
        return false;
    }
}
} // namespace

WebRequest::WebRequest(Mode mode, const QString &address, const QString &headerBlock, QObject *parent)
    : CurlClient(parent), m_mode(mode), m_address(address), m_headerBlock(headerBlock),
      m_speed(Limits::SlowTransferMinBytes, Limits::SlowTransferWindowMs)
{
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { checkIdle(); });
    m_speedTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_speedTimer, &QTimer::timeout, this, [this] { checkSpeed(); });
    for (const QByteArray &line : RequestHeaderLines(headerBlock))
        m_headers = curl_slist_append(m_headers, line.constData());
    // Bodies come as stored: Content-Length is then the file's size, a download gives the file's own
    // bytes, and the page cap counts what arrives.
    m_headers = curl_slist_append(m_headers, "Accept-Encoding: identity");
}

bool KeepBudget::take(qint64 bytes)
{
    if (bytes > fileBytes || usedBytes + bytes > totalBytes || usedFiles >= files)
        return false;
    usedBytes += bytes;
    ++usedFiles;
    return true;
}

void KeepBudget::give(qint64 bytes)
{
    usedBytes -= bytes;
    --usedFiles;
}

void WebRequest::spillInto(const QString &directory)
{
    m_spill = spillFile(directory);
    m_spilling = true;
}

void WebRequest::keepBodyInto(const QString &directory, std::shared_ptr<KeepBudget> budget)
{
    m_keepDirectory = directory;
    m_keepBudget = std::move(budget);
}

void WebRequest::begin()
{
    if (m_spill && !m_spill->open()) {
        fail(spillError("write", errno));
        return;
    }
    if (RequestUrl(m_address).isEmpty()) {
        fail(QStringLiteral("not a web address: ") + m_address);
        return;
    }
    m_easy = curl_easy_init();
    configure(m_mode == Mode::Probe && !m_keepBudget && !getOnlyServers().contains(serverOf(m_address)));
    start();
}

WebRequest::~WebRequest()
{
    stop();
    if (m_easy)
        curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_headers);
    if (keepsBody())
        m_keepBudget->give(m_keptBytes);
}

void WebRequest::configure(bool head)
{
    m_head = head;
    CURL *e = m_easy;
    curl_easy_setopt(e, CURLOPT_URL, RequestUrl(m_address).toEncoded().constData());
    curl_easy_setopt(e, CURLOPT_PRIVATE, static_cast<CurlClient *>(this));
    curl_easy_setopt(e, CURLOPT_NOBODY, long(head));
    curl_easy_setopt(e, CURLOPT_HTTPGET, long(!head));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_headers);
    curl_easy_setopt(e, CURLOPT_USERAGENT, UserAgentText().toUtf8().constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(Limits::MaxRedirects));
    // Over TLS a server that speaks HTTP/2 carries every request to it on one connection: a request
    // waits for that connection rather than opening another.
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(e, CURLOPT_PIPEWAIT, 1L);
    setTrustedCertificates(e);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, ReceiveBlockBytes);
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // The proxy comes from http_proxy, https_proxy and no_proxy; loopback never goes through one.
    if (IsLoopbackAddress(RequestUrl(m_address)))
        curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(Limits::IdleTimeoutMs));
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &WebRequest::onSend);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequest::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
}

void WebRequest::start()
{
    if (ProgramEnding()) {
        fail(QStringLiteral("the program is ending"));
        return;
    }
    m_headerLines.clear();
    m_headersIn = m_headersReported = false;
    m_bodyBytes = 0;
    m_running = true;
    CurlMulti::shared().add(m_easy, serverOf(m_address));
}

int WebRequest::onSend(void *self, char *, char *, int, int)
{
    static_cast<WebRequest *>(self)->startClocks();
    return CURL_PREREQFUNC_OK;
}

// The idle and speed limits count from the moment the request goes out: before it, it may wait
// for a free connection to its server as long as the requests ahead of it take.
void WebRequest::startClocks()
{
    m_lastActivity = TickCount();
    m_idleTimer.start(Limits::IdleTimeoutMs);
    m_speed = SpeedLimit(Limits::SlowTransferMinBytes, Limits::SlowTransferWindowMs);
    m_speed.start(TickCount(), m_bodyBytes);
    m_speedTimer.start(Limits::SlowTransferWindowMs);
}

// Ends the transfer at once; nothing of it is reported any more.
void WebRequest::stop()
{
    m_idleTimer.stop();
    m_speedTimer.stop();
    if (!m_running)
        return;
    m_running = false;
    CurlMulti::shared().remove(m_easy);
}

void WebRequest::abandon()
{
    disconnect(this, &WebRequest::stateChanged, nullptr, nullptr);
    if (m_running && m_dropBody) {
        setParent(nullptr);
        return; // deletes itself at its end; the idle limit bounds the wait
    }
    delete this;
}

size_t WebRequest::onHeader(char *data, size_t size, size_t count, void *self)
{
    return static_cast<WebRequest *>(self)->takeHeaderLine(QByteArray(data, qsizetype(size * count)));
}

size_t WebRequest::onBody(char *data, size_t size, size_t count, void *self)
{
    return static_cast<WebRequest *>(self)->takeBody(data, size * count);
}

size_t WebRequest::takeHeaderLine(const QByteArray &line)
{
    CurlMulti::shared().markProgressed(this);
    if (line.startsWith("HTTP/"))
        m_headerLines.clear(); // a new answer: an interim or a redirect's came before
    if (line != "\r\n" && line != "\n") {
        m_headerLines.append(line.endsWith("\r\n") ? line : line.trimmed() + "\r\n");
        return line.size();
    }
    const ResponseHead head(m_headerLines);
    if (head.status() < 200)
        return line.size();
    if (isRedirect(head.status()) && !head.value("Location").isEmpty()) {
        char *current = nullptr;
        curl_easy_getinfo(m_easy, CURLINFO_EFFECTIVE_URL, &current);
        const QUrl from(QString::fromUtf8(current));
        const QUrl target = from.resolved(QUrl(QString::fromUtf8(head.value("Location")), QUrl::TolerantMode));
        if (MayRedirect(from, target))
            return line.size();
        m_outcome.error = QStringLiteral("redirect refused: ") + target.toString();
        return 0;
    }
    // libcurl may read a great deal more within the call that brought the headers: a page announced
    // too large is given up here, before its body.
    const std::optional<qint64> announced = ContentLengthValue(head.value("Content-Length"));
    if ((m_mode == Mode::Page || m_mode == Mode::Whole) && announced && *announced > Limits::PageCapBytes) {
        m_outcome.error = QStringLiteral("larger than a page may be");
        return 0;
    }
    m_headersIn = true;
    // Decided before the body's first bytes, which may come within this very call.
    if (m_mode == Mode::Probe && m_keepBudget)
        startKeeping(head.status(), announced);
    return line.size();
}

// The whole file's body is kept when the budget allows it: the probe goes on as a download that
// nobody reads yet.
void WebRequest::startKeeping(int status, std::optional<qint64> length)
{
    if (status != 200 || !length || !m_keepBudget->take(*length))
        return;
    m_spill = spillFile(m_keepDirectory);
    if (!m_spill->open()) {
        m_spill.reset();
        m_keepBudget->give(*length);
        return;
    }
    m_keptBytes = *length;
    m_spilling = true;
    m_mode = Mode::Stream;
}

size_t WebRequest::takeBody(const char *data, size_t size)
{
    CurlMulti::shared().markProgressed(this);
    if (m_mode == Mode::Stream && m_spilling && !spill(data, size))
        return 0;
    if (m_mode == Mode::Stream && !m_spilling && !m_dropBody) {
        if (m_buffered >= StreamBufferBytes) {
            m_paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        m_blocks.emplace_back(data, qsizetype(size));
        m_buffered += qint64(size);
    }
    m_bodyBytes += qint64(size);
    if ((m_mode == Mode::Page || m_mode == Mode::Whole) && m_bodyBytes > Limits::PageCapBytes) {
        m_outcome.error = QStringLiteral("larger than a page may be");
        return 0;
    }
    if (m_mode == Mode::Page)
        m_page.append(data, qsizetype(size));
    if (m_mode == Mode::FirstBytes && !m_dropBody)
        takeFirstBytes(data, size);
    return size;
}

void WebRequest::takeFirstBytes(const char *data, size_t size)
{
    const qint64 wanted = m_firstBytes - m_page.size();
    if (wanted > 0)
        m_page.append(data, qsizetype(std::min(qint64(size), wanted)));
}

void WebRequest::progressed()
{
    m_lastActivity = TickCount();
    const QPointer<WebRequest> alive(this);
    if (m_headersIn && !m_headersReported && (!finalHeaders() || !alive))
        return;
    if (m_mode == Mode::FirstBytes && m_headersReported && m_waiting && m_page.size() >= m_firstBytes)
        firstBytesIn();
}

// The caller has the bytes it asked for. A small rest is read and dropped, so that the connection
// serves the next request; a server that ignored the range and sends a large file is cut off.
void WebRequest::firstBytesIn()
{
    m_waiting = false;
    m_dropBody = true;
    const std::optional<qint64> announced = ContentLengthValue(ResponseHead(m_headerLines).value("Content-Length"));
    if (!announced || *announced - m_bodyBytes > Limits::ProbeDrainMaxBytes)
        stop();
    report(TransferState::ResponseCompleted);
}

// A kept-alive connection that the server closed, or filled with the rest of an answer it should
// not have sent, fails the next request on it before any answer: that request is sent once more
// on a connection of its own.
bool WebRequest::retriesOnFreshConnection(CURLcode result)
{
    long connects = 0;
    curl_easy_getinfo(m_easy, CURLINFO_NUM_CONNECTS, &connects);
    if (result == CURLE_OK || m_headersIn || m_retried || connects > 0 || !m_outcome.error.isEmpty())
        return false;
    m_retried = true;
    curl_easy_setopt(m_easy, CURLOPT_FRESH_CONNECT, 1L);
    start();
    return true;
}

// Asks again with GET, whose answer is the one that counts; a server that cannot answer HEAD gets
// GETs from then on.
void WebRequest::askWithGet(bool headUnusable)
{
    if (headUnusable)
        getOnlyServers().insert(serverOf(m_address));
    stop();
    configure(false);
    start();
}

bool WebRequest::finalHeaders()
{
    m_headersReported = true;
    const ResponseHead head(m_headerLines);
    // A HEAD answer serves when it states a size: the status and length the GET would bring. Without
    // one, with a length of 0 (what some servers say to every HEAD), or when the server does not
    // know HEAD, the GET's own answer is the one that counts.
    const std::optional<qint64> announced = ContentLengthValue(head.value("Content-Length"));
    const bool headUnknown = head.status() == 405 || head.status() == 501;
    if (m_head && (!announced || *announced == 0 || headUnknown)) {
        askWithGet(headUnknown);
        return false;
    }
    m_outcome.status = head.status();
    m_outcome.headerText = head.text();
    m_contentType = head.value("Content-Type");
    switch (m_mode) {
    case Mode::Page:
        if (m_outcome.status >= 400) {
            // An error page is not worth reading.
            m_dropBody = true;
            m_waiting = false;
            m_ended = m_outcome.failed = true;
        }
        return true;
    case Mode::Probe:
        m_waiting = false;
        m_dropBody = true;
        // A small rest is read and dropped so that the connection serves the next request.
        if (!m_head && (!announced || *announced > Limits::ProbeDrainMaxBytes))
            stop();
        break;
    case Mode::Stream:
        m_waiting = false;
        break;
    case Mode::Whole:
        break;
    case Mode::FirstBytes:
        // Only a file's answer has bytes worth reading.
        if (m_outcome.status >= 200 && m_outcome.status < 300) {
            if (m_page.size() >= m_firstBytes)
                firstBytesIn();
            return true;
        }
        m_page.clear();
        m_waiting = false;
        m_dropBody = true;
        if (!announced || *announced > Limits::ProbeDrainMaxBytes)
            stop();
        break;
    }
    report(TransferState::ResponseCompleted);
    return true;
}

void WebRequest::transferDone(CURLcode result)
{
    m_running = false;
    m_idleTimer.stop();
    m_speedTimer.stop();
    if (retriesOnFreshConnection(result))
        return;
    if (m_head && !m_headersIn && result != CURLE_OK && m_outcome.error.isEmpty()) {
        askWithGet(true); // a server that breaks off a HEAD request
        return;
    }
    const QPointer<WebRequest> alive(this);
    // The answer's handlers may let go of the request.
    if (m_headersIn && !m_headersReported && (!finalHeaders() || !alive))
        return;
    if (m_dropBody) {
        m_ended = true;
        if (!parent())
            deleteLater();
        return;
    }
    if (m_ended)
        return;
    if (m_mode == Mode::FirstBytes && m_headersIn) {
        // The body ended before the bytes asked for: what came is what there is.
        m_ended = true;
        m_waiting = false;
        report(TransferState::ResponseCompleted);
        return;
    }
    const bool broken = !m_headersIn || (m_outcome.status < 400 && (result != CURLE_OK || !bodyComplete()));
    m_outcome.transient = broken && m_outcome.error.isEmpty() && transientResult(result);
    if (broken && m_outcome.error.isEmpty())
        m_outcome.error = networkError(result);
    m_outcome.failed = broken || m_outcome.status >= 400;
    m_ended = true;
    m_waiting = false;
    if (broken && m_mode != Mode::Page)
        report(TransferState::Error);
}

// Ends the request as failed by this side: idle too long, too slow, or body over the cap.
void WebRequest::fail(const QString &why, bool transient)
{
    stop();
    m_outcome.error = why;
    m_outcome.transient = transient;
    m_outcome.failed = m_ended = true;
    m_waiting = false;
    m_dropBody = false;
    if (m_mode != Mode::Page)
        report(TransferState::Error);
}

// The user knows the download directory, not the hidden file the body waits in.
QString WebRequest::spillError(const char *verb, int code) const
{
    return QStringLiteral("cannot %1 in %2: %3")
        .arg(QLatin1String(verb), QFileInfo(m_spill->fileTemplate()).absolutePath(),
             QString::fromLocal8Bit(std::strerror(code)));
}

void WebRequest::report(int state)
{
    m_states.append(state);
    emit stateChanged(state);
}

bool WebRequest::spill(const char *data, size_t size)
{
    const ssize_t written = ::pwrite(m_spill->handle(), data, size, m_spilled);
    if (written != ssize_t(size)) {
        m_outcome.error = spillError("write", errno);
        return false;
    }
    m_spilled += written;
    return true;
}

QByteArray WebRequest::readSpill(qint64 size)
{
    QByteArray chunk(qsizetype(std::min(size, m_spilled - m_spillRead)), Qt::Uninitialized);
    const ssize_t got = ::pread(m_spill->handle(), chunk.data(), size_t(chunk.size()), m_spillRead);
    if (got <= 0) {
        // What cannot be read back is lost: the body is incomplete.
        stop();
        m_outcome.error = spillError("read", errno);
        m_outcome.failed = m_ended = true;
        m_waiting = false;
        m_spillRead = m_spilled;
        m_blocks.clear();
        m_buffered = 0;
        return QByteArray();
    }
    chunk.truncate(qsizetype(got));
    m_spillRead += chunk.size();
    return chunk;
}

QByteArray WebRequest::read(qint64 size)
{
    if (m_spillRead < m_spilled)
        return readSpill(size);
    QByteArray chunk;
    // A whole block goes as it is, without a copy.
    if (!m_blocks.empty() && m_frontOffset == 0 && size >= m_blocks.front().size()) {
        chunk = std::move(m_blocks.front());
        m_blocks.pop_front();
        size -= chunk.size();
        m_buffered -= chunk.size();
    }
    while (size > 0 && !m_blocks.empty()) {
        const QByteArray &front = m_blocks.front();
        const qint64 take = std::min(size, front.size() - m_frontOffset);
        chunk.append(front.constData() + m_frontOffset, qsizetype(take));
        m_frontOffset += take;
        size -= take;
        m_buffered -= take;
        if (m_frontOffset == front.size()) {
            m_blocks.pop_front();
            m_frontOffset = 0;
        }
    }
    if (m_paused && m_running && m_buffered < StreamBufferBytes / 2) {
        m_paused = false;
        curl_easy_pause(m_easy, CURLPAUSE_CONT);
    }
    return chunk;
}

void WebRequest::checkIdle()
{
    const qint64 idle = TickCount() - m_lastActivity;
    if (idle >= Limits::IdleTimeoutMs)
        fail(QStringLiteral("timed out: nothing arrived for %1 s").arg(Limits::IdleTimeoutMs / 1000.0), true);
    else
        m_idleTimer.start(int(Limits::IdleTimeoutMs - idle));
}

void WebRequest::checkSpeed()
{
    // A reader that does not take what arrives holds the server back itself: that is no slow server.
    if (m_paused)
        m_speed.start(TickCount(), m_bodyBytes);
    else if (m_speed.tooSlow(TickCount(), m_bodyBytes))
        fail(QStringLiteral("too slow: less than %1 bytes in %2 s")
                 .arg(Limits::SlowTransferMinBytes)
                 .arg(Limits::SlowTransferWindowMs / 1000.0),
             true);
}

bool WebRequest::bodyComplete() const
{
    const ResponseHead head(m_headerLines);
    BodyEnd end;
    const QByteArray length = head.value("Content-Length");
    if (head.has("Content-Length"))
        end.announcedLength = length;
    end.chunked = head.value("Transfer-Encoding").toLower().contains("chunked");
    // libcurl ends a body without error only when its framing ended it: the last chunk, or the
    // server's orderly close.
    end.lastChunk = end.orderlyEnd = true;
    curl_off_t received = 0;
    curl_easy_getinfo(m_easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    end.received = received;
    return BodyComplete(end);
}

QString WebRequest::networkError(CURLcode result) const
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Host %1 not found").arg(RequestUrl(m_address).host());
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        curl_easy_getinfo(m_easy, CURLINFO_OS_ERRNO, &osError);
        if (osError != 0)
            return QString::fromLocal8Bit(std::strerror(int(osError)));
        break;
    }
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("too many redirects");
    case CURLE_OK:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
        if (m_headersIn)
            return QStringLiteral("cut off before the whole body arrived");
        break;
    default:
        break;
    }
    return m_errorBuffer[0] ? QString::fromUtf8(m_errorBuffer) : QString::fromUtf8(curl_easy_strerror(result));
}
