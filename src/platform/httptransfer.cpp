#include "platform/httptransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTimer>

#include <utility>

#include "core/constants.h"
#include "core/eventwait.h"
#include "core/programend.h"
#include "platform/bodyend.h"
#include "platform/httprequest.h"
#include "platform/httpresponse.h"
#include "platform/speedlimit.h"

namespace {
// What a request is for; it decides when the caller may stop waiting and what happens to the body.
enum class Mode {
    Page,   // OpenURL: the whole body is kept, up to the page cap
    Stream, // a download: the body waits in a bounded buffer for GetChunk
    Probe,  // a size probe: headers only
    Whole,  // an exchange request: the whole body is read and dropped, up to the page cap
};

// What becomes of a request this side no longer wants.
enum class Disposal {
    Abort, // cut off at once
    Drain, // a small rest is read and dropped, so the kept-alive connection serves the next request
};

// How much of a body the client takes in before it holds the server back: a download's body waits
// there for GetChunk, a page's until it is moved out, a probe's until the probe has decided about it.
constexpr qint64 BufferBytes[] = {/* Page */ 1024 * 1024, /* Stream */ 256 * 1024, /* Probe */ 64 * 1024,
                                  /* Whole */ 1024 * 1024};

Mode modeFor(HttpTransfer::Purpose purpose)
{
    switch (purpose) {
    case HttpTransfer::Purpose::Download:
        return Mode::Stream;
    case HttpTransfer::Purpose::HeaderProbe:
        return Mode::Probe;
    case HttpTransfer::Purpose::Exchange:
        break;
    }
    return Mode::Whole;
}

// The length the server announced for the body; -1 when it announced none.
qint64 announcedLength(const QNetworkReply &reply)
{
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

// What the client can tell of how the body of a finished reply ended; received counts the body bytes
// already taken out of it.
BodyEnd bodyEnd(const QNetworkReply &reply, qint64 taken)
{
    BodyEnd end;
    if (reply.hasRawHeader("Content-Length"))
        end.announcedLength = reply.rawHeader("Content-Length");
    end.chunked = reply.rawHeader("Transfer-Encoding").toLower().contains("chunked");
    // Qt's client tells neither whether the last chunk arrived nor a reset from an orderly close: for
    // those two ends an answer that finished without an error is the best word there is.
    end.lastChunk = end.orderlyEnd = reply.error() == QNetworkReply::NoError;
    end.received = taken + reply.bytesAvailable();
    return end;
}

// Reads and drops the rest of a small body still on its way; the reply then deletes itself. False for
// a body that is larger, of unknown length or already complete.
bool drainInBackground(QNetworkReply *reply)
{
    const qint64 length = announcedLength(*reply);
    if (!reply->isRunning() || length < 0 || length > Limits::ProbeDrainMaxBytes)
        return false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->readAll(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // A server that stalls mid-body does not keep the connection for ever.
    QTimer::singleShot(Limits::IdleTimeoutMs, reply, [reply] { reply->abort(); });
    reply->readAll();
    return true;
}
} // namespace

struct HttpTransfer::Private {
    Private(HttpTransfer *owner, Purpose instancePurpose) : q(owner), purpose(instancePurpose) {}

    HttpTransfer *q;
    Purpose purpose;
    QNetworkAccessManager manager;
    // The running request; null once it is cancelled, failed by this side or handed off.
    QNetworkReply *reply = nullptr;
    Mode mode = Mode::Whole;
    // Changes whenever a request starts or is abandoned, so a wait can tell that its request is gone.
    quint64 generation = 0;
    // How many of the running request's signals are being handled further up the stack.
    int handlerDepth = 0;
    bool executing = false;
    bool headersIn = false;
    bool finished = false;
    bool failed = false;
    int status = 0;
    // Why the request failed without an answer of its own.
    QString error;
    // The header block of the request, sent again with every redirect.
    QString headerBlock;
    int redirects = 0;
    QString headerText;
    // A page's body as it arrives; for an exchange request only its size counts.
    QByteArray body;
    // Body bytes taken out of the reply: by the page or exchange reading, or by GetChunk.
    qint64 bodyBytes = 0;
    QTimer idleTimer;
    qint64 lastActivity = 0;
    // Body bytes the running reply has received, for the speed limit.
    qint64 moved = 0;
    QTimer speedTimer;
    SpeedLimit speed{Limits::SlowTransferMinBytes, Limits::SlowTransferWindowMs};

    void start(const QString &address, const QString &headers, Mode requestMode);
    void send(const QUrl &url);
    void follow(const QUrl &target);
    void handle(void (Private::*step)());
    void release(Disposal disposal);
    void fail(const QString &why);
    void touch() { lastActivity = TickCount(); }
    void checkIdle();
    void checkSpeed();
    void takeBody();
    void takeHeaders();
    void onReadyRead();
    void onFinished();
    void onError();
};

void HttpTransfer::Private::start(const QString &address, const QString &headers, Mode requestMode)
{
    release(Disposal::Abort);
    ++generation;
    mode = requestMode;
    executing = true;
    headersIn = finished = failed = false;
    status = 0;
    error.clear();
    headerText.clear();
    headerBlock = headers;
    redirects = 0;
    if (ProgramEnding()) {
        executing = false;
        finished = failed = true;
        error = QStringLiteral("the program is ending");
        return;
    }
    send(RequestUrl(address));
}

void HttpTransfer::Private::send(const QUrl &url)
{
    // Nothing of a redirect's own body belongs to the answer.
    body.clear();
    bodyBytes = 0;
    reply = manager.get(MakeRequest(url, headerBlock));
    reply->setReadBufferSize(BufferBytes[int(mode)]);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, q, [this] { handle(&Private::takeHeaders); });
    QObject::connect(reply, &QNetworkReply::readyRead, q, [this] { handle(&Private::onReadyRead); });
    QObject::connect(reply, &QNetworkReply::finished, q, [this] { handle(&Private::onFinished); });
    QObject::connect(reply, &QNetworkReply::errorOccurred, q, [this] { handle(&Private::onError); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, q, [this](qint64 received) { moved = received; });
    touch();
    idleTimer.start(Limits::IdleTimeoutMs);
    moved = 0;
    speed = SpeedLimit(Limits::SlowTransferMinBytes, Limits::SlowTransferWindowMs);
    speed.start(TickCount(), moved);
    speedTimer.start(Limits::SlowTransferWindowMs);
}

// Each hop is a request of its own, so that the answer's headers are those of the final response.
void HttpTransfer::Private::follow(const QUrl &target)
{
    if (++redirects > Limits::MaxRedirects || !MayRedirect(reply->url(), target)) {
        fail(redirects > Limits::MaxRedirects ? QStringLiteral("too many redirects")
                                              : QStringLiteral("redirect refused: ") + target.toString());
        return;
    }
    release(Disposal::Drain);
    send(target);
}

void HttpTransfer::Private::handle(void (Private::*step)())
{
    ++handlerDepth;
    (this->*step)();
    --handlerDepth;
}

// Lets go of the running request; none of its signals reaches this instance any more.
void HttpTransfer::Private::release(Disposal disposal)
{
    idleTimer.stop();
    speedTimer.stop();
    if (!reply)
        return;
    QNetworkReply *old = std::exchange(reply, nullptr);
    QObject::disconnect(old, nullptr, q, nullptr);
    if (disposal == Disposal::Drain && drainInBackground(old))
        return;
    // Deleting a reply ends its transfer and drops what it still had to report; abort() instead would
    // report a cancellation that clashes with an error already on its way. Inside one of its own signals
    // the reply must outlive the call, so it goes with the next turn of the event loop (deleteLater
    // would wait until the caller's whole scan or download has returned).
    if (handlerDepth > 0)
        QTimer::singleShot(0, q, [old] { delete old; });
    else
        delete old;
}

// Ends the running request as failed by this side: idle too long or body over the cap.
void HttpTransfer::Private::fail(const QString &why)
{
    error = why;
    release(Disposal::Abort);
    executing = false;
    finished = failed = true;
    if (mode != Mode::Page)
        emit q->StateChanged(TransferState::Error);
}

void HttpTransfer::Private::checkIdle()
{
    const qint64 idle = TickCount() - lastActivity;
    if (idle >= Limits::IdleTimeoutMs)
        fail(QStringLiteral("timed out: nothing arrived for %1 s").arg(Limits::IdleTimeoutMs / 1000.0));
    else
        idleTimer.start(int(Limits::IdleTimeoutMs - idle));
}

void HttpTransfer::Private::checkSpeed()
{
    // A reader that does not take what arrives holds the server back itself: that is no slow server.
    if (!reply)
        return;
    if (reply->readBufferSize() > 0 && reply->bytesAvailable() >= reply->readBufferSize())
        speed.start(TickCount(), moved);
    else if (speed.tooSlow(TickCount(), moved))
        fail(QStringLiteral("too slow: less than %1 bytes in %2 s")
                 .arg(Limits::SlowTransferMinBytes)
                 .arg(Limits::SlowTransferWindowMs / 1000.0));
}

// Moves what has arrived of a page or exchange body out of the client's buffer, so that more can come.
void HttpTransfer::Private::takeBody()
{
    if (mode != Mode::Page && mode != Mode::Whole)
        return;
    const QByteArray data = reply->readAll();
    bodyBytes += data.size();
    if (bodyBytes > Limits::PageCapBytes)
        fail(QStringLiteral("larger than a page may be"));
    else if (mode == Mode::Page)
        body += data;
}

void HttpTransfer::Private::takeHeaders()
{
    if (headersIn)
        return;
    touch();
    if (const QUrl target = RedirectTarget(*reply); !target.isEmpty()) {
        follow(target);
        return;
    }
    headersIn = true;
    status = HttpStatus(*reply);
    headerText = ResponseHeaderText(*reply);
    if ((mode == Mode::Page || mode == Mode::Whole) && announcedLength(*reply) > Limits::PageCapBytes) {
        fail(QStringLiteral("larger than a page may be"));
        return;
    }
    switch (mode) {
    case Mode::Page:
        // An error page is not worth reading.
        if (status >= 400) {
            release(Disposal::Drain);
            executing = false;
            finished = failed = true;
        }
        return;
    case Mode::Probe:
        executing = false;
        release(Disposal::Drain);
        break;
    case Mode::Stream:
        executing = false;
        break;
    case Mode::Whole:
        break;
    }
    emit q->StateChanged(TransferState::ResponseCompleted);
}

void HttpTransfer::Private::onReadyRead()
{
    touch();
    takeBody();
}

void HttpTransfer::Private::onFinished()
{
    if (finished)
        return;
    // Some answers (401, 407) announce their headers only with their end.
    if (!headersIn && HttpStatus(*reply) > 0) {
        const quint64 request = generation;
        const int hops = redirects;
        takeHeaders();
        if (request != generation || hops != redirects || !reply || finished)
            return;
    }
    takeBody();
    if (finished)
        return;
    idleTimer.stop();
    speedTimer.stop();
    executing = false;
    finished = true;
    const bool broken =
        !headersIn ||
        (status < 400 && (reply->error() != QNetworkReply::NoError || !BodyComplete(bodyEnd(*reply, bodyBytes))));
    failed = broken || status >= 400;
    if (broken)
        error = reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                           : QStringLiteral("cut off before the whole body arrived");
    if (broken && mode != Mode::Page)
        emit q->StateChanged(TransferState::Error);
}

// An error status is followed by its body and then the end; any other error ends the transfer, and
// the client does not report that end in every case.
void HttpTransfer::Private::onError()
{
    if (HttpStatus(*reply) < 400)
        onFinished();
}

HttpTransfer::HttpTransfer(Purpose purpose, QObject *parent) : QObject(parent), d(new Private(this, purpose))
{
    // http_proxy, https_proxy and no_proxy; loopback addresses never go through a proxy.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    d->idleTimer.setSingleShot(true);
    connect(&d->idleTimer, &QTimer::timeout, this, [this] { d->checkIdle(); });
    d->speedTimer.setTimerType(Qt::PreciseTimer);
    connect(&d->speedTimer, &QTimer::timeout, this, [this] { d->checkSpeed(); });
}

HttpTransfer::~HttpTransfer()
{
    d->release(Disposal::Abort);
    delete d;
}

QString HttpTransfer::OpenURL(const QString &address)
{
    d->start(address, QString(), Mode::Page);
    const quint64 request = d->generation;
    WaitFor([&] { return request != d->generation || d->finished; }, -1);
    if (request != d->generation || d->failed || !d->reply)
        return QString();
    const QString text = DecodePage(d->body, d->reply->rawHeader("Content-Type"));
    d->release(Disposal::Abort);
    d->body.clear();
    return text;
}

void HttpTransfer::Execute(const QString &address, const QString &operation, const QString &headers)
{
    Q_UNUSED(operation); // every caller asks for GET
    d->start(address, headers, modeFor(d->purpose));
}

bool HttpTransfer::StillExecuting() const
{
    return d->executing;
}

QString HttpTransfer::GetHeader() const
{
    return d->headerText;
}

QByteArray HttpTransfer::GetChunk(int size)
{
    const quint64 request = d->generation;
    // The request's idle deadline ends this wait at the latest.
    WaitFor([&] { return request != d->generation || !d->reply || d->finished || d->reply->bytesAvailable() > 0; }, -1);
    if (request != d->generation || !d->reply || size <= 0)
        return QByteArray();
    const QByteArray chunk = d->reply->read(size);
    if (!chunk.isEmpty())
        d->touch();
    d->bodyBytes += chunk.size();
    return chunk;
}

void HttpTransfer::Cancel()
{
    if (d->reply && !(d->finished && d->reply->bytesAvailable() == 0))
        d->failed = true;
    d->release(Disposal::Abort);
    ++d->generation;
    d->executing = false;
}

int HttpTransfer::statusCode() const
{
    return d->status;
}

QString HttpTransfer::errorText() const
{
    return d->error;
}

bool HttpTransfer::failed() const
{
    return d->failed;
}

QString HttpTransfer::userAgent()
{
    return UserAgentText();
}
