#include "platform/httptransfer.h"

#include "core/constants.h"
#include "core/eventwait.h"
#include "platform/httprequest.h"
#include "platform/httpresponse.h"
#include "platform/webrequest.h"

namespace {
WebRequest::Mode modeFor(HttpTransfer::Purpose purpose)
{
    switch (purpose) {
    case HttpTransfer::Purpose::Download:
        return WebRequest::Mode::Stream;
    case HttpTransfer::Purpose::HeaderProbe:
        return WebRequest::Mode::Probe;
    case HttpTransfer::Purpose::Exchange:
        break;
    }
    return WebRequest::Mode::Whole;
}
} // namespace

struct HttpTransfer::Private {
    Private(HttpTransfer *owner, Purpose instancePurpose) : q(owner), purpose(instancePurpose) {}

    HttpTransfer *q;
    Purpose purpose;
    // The running request; null once it is cancelled or let go.
    WebRequest *request = nullptr;
    // What the last request let go had to say.
    WebRequest::Outcome last;
    // Changes whenever a request starts or is abandoned, so a wait can tell that its request is gone.
    quint64 generation = 0;

    void start(const QString &address, const QString &headers, WebRequest::Mode mode);
    void release();
    const WebRequest::Outcome &outcome() const { return request ? request->outcome() : last; }
};

void HttpTransfer::Private::start(const QString &address, const QString &headers, WebRequest::Mode mode)
{
    release();
    ++generation;
    last = {};
    request = new WebRequest(mode, address, headers, q);
    QObject::connect(request, &WebRequest::stateChanged, q, &HttpTransfer::StateChanged);
    request->begin();
}

void HttpTransfer::Private::release()
{
    if (!request)
        return;
    last = request->outcome();
    std::exchange(request, nullptr)->abandon();
}

HttpTransfer::HttpTransfer(Purpose purpose, QObject *parent) : QObject(parent), d(new Private(this, purpose))
{
    CurlMulti::retain();
}

HttpTransfer::~HttpTransfer()
{
    d->release();
    delete d;
    CurlMulti::release();
}

QString HttpTransfer::OpenURL(const QString &address)
{
    d->start(address, QString(), WebRequest::Mode::Page);
    const quint64 request = d->generation;
    WaitFor([&] { return request != d->generation || d->request->ended(); }, -1);
    if (request != d->generation || d->request->outcome().failed)
        return QString();
    const QString text = DecodePage(d->request->takePage(), d->request->contentType());
    d->release();
    return text;
}

void HttpTransfer::Execute(const QString &address, const QString &operation, const QString &headers)
{
    Q_UNUSED(operation); // every caller asks for GET; a size probe may ask with HEAD
    d->start(address, headers, modeFor(d->purpose));
}

bool HttpTransfer::StillExecuting() const
{
    return d->request && d->request->waiting();
}

QString HttpTransfer::GetHeader() const
{
    return d->outcome().headerText;
}

QByteArray HttpTransfer::GetChunk(int size)
{
    const quint64 request = d->generation;
    // The request's idle deadline ends this wait at the latest.
    WaitFor([&] { return request != d->generation || !d->request || d->request->ended() || d->request->available() > 0; },
            -1);
    if (request != d->generation || !d->request || size <= 0)
        return QByteArray();
    return d->request->read(size);
}

void HttpTransfer::Cancel()
{
    const bool cutShort = d->request && !(d->request->ended() && d->request->available() == 0);
    d->release();
    d->last.failed = d->last.failed || cutShort;
    ++d->generation;
}

int HttpTransfer::statusCode() const
{
    return d->outcome().status;
}

QString HttpTransfer::errorText() const
{
    return d->outcome().error;
}

bool HttpTransfer::failed() const
{
    return d->outcome().failed;
}

QString HttpTransfer::userAgent()
{
    return UserAgentText();
}
