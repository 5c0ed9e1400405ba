#include "platform/httptransfer.h"

#include <QSet>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <map>

#include "core/constants.h"
#include "core/eventwait.h"
#include "platform/httprequest.h"
#include "platform/httpresponse.h"
#include "platform/webrequest.h"

namespace {
// Pages read ahead are held in memory up to this total; beyond it they are read when asked for.
constexpr qint64 AheadPageBudget = 16 * 1024 * 1024;

int s_connections = 1;

// Requests started ahead: with one connection none. With more, twice as many as the connections
// beside the caller's, so that libcurl has the next request at hand when an answer frees a
// connection; the connection limit still holds, as the rest wait inside libcurl.
int aheadLimit()
{
    return s_connections == 1 ? 0 : 2 * s_connections - 1;
}

struct AheadEntry {
    WebRequest::Mode mode;
    HttpTransfer::Planned planned;
    QString spillDirectory;
    // Null until it is started.
    WebRequest *request = nullptr;
};

// Planned requests in the order they will be asked for, and their keys.
struct AheadLane {
    std::deque<AheadEntry> entries;
    QSet<QString> keys;
};

QString aheadKey(WebRequest::Mode mode, const QString &address, const QString &headers)
{
    return QString::number(int(mode)) + u'\n' + address + u'\n' + headers;
}

QString aheadKey(const AheadEntry &e)
{
    return aheadKey(e.mode, e.planned.address, e.planned.headers);
}

WebRequest *newRequest(WebRequest::Mode mode, const HttpTransfer::Planned &planned, QObject *parent)
{
    auto *request = new WebRequest(mode, planned.address, planned.headers, parent);
    request->setFirstBytes(planned.firstBytes);
    return request;
}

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

    // Planned requests, a lane for each mode: pages, downloads and probes are each asked for in
    // their own order, so one kind passes over none of another, nor holds its places.
    std::map<WebRequest::Mode, AheadLane> lanes;

    void start(const HttpTransfer::Planned &planned, WebRequest::Mode mode);
    void adopt(WebRequest *adopted);
    WebRequest *takeAhead(WebRequest::Mode mode, const QString &address, const QString &headers);
    void plan(WebRequest::Mode mode, const HttpTransfer::Planned &planned, const QString &spillDirectory);
    void fillAhead(AheadLane &lane);
    void dropLane(AheadLane &lane);
    void release();
    const WebRequest::Outcome &outcome() const { return request ? request->outcome() : last; }
};

void HttpTransfer::Private::start(const HttpTransfer::Planned &planned, WebRequest::Mode mode)
{
    release();
    ++generation;
    last = {};
    if (WebRequest *ahead = takeAhead(mode, planned.address, planned.headers)) {
        adopt(ahead);
        return;
    }
    request = newRequest(mode, planned, q);
    QObject::connect(request, &WebRequest::stateChanged, q, &HttpTransfer::StateChanged);
    request->begin();
}

// Takes over a request started ahead; what it has reported so far reaches the caller once the
// caller waits, as it would have from a request started now.
void HttpTransfer::Private::adopt(WebRequest *adopted)
{
    request = adopted;
    request->stopSpilling();
    QObject::connect(request, &WebRequest::stateChanged, q, &HttpTransfer::StateChanged);
    const QList<int> states = request->states();
    const quint64 current = generation;
    if (!states.isEmpty())
        QTimer::singleShot(0, q, [this, states, current] {
            for (int state : states)
                if (current == generation)
                    emit q->StateChanged(state);
        });
}

WebRequest *HttpTransfer::Private::takeAhead(WebRequest::Mode mode, const QString &address, const QString &headers)
{
    const QString key = aheadKey(mode, address, headers);
    AheadLane &lane = lanes[mode];
    if (!lane.keys.contains(key))
        return nullptr;
    std::deque<AheadEntry> &ahead = lane.entries;
    // Usually the first: the caller asks in the planned order.
    const auto found = std::find_if(ahead.begin(), ahead.end(), [&](const AheadEntry &e) { return aheadKey(e) == key; });
    // The caller went past the ones before it: they are not going to be asked for.
    for (auto e = ahead.begin(); e != found; ++e) {
        lane.keys.remove(aheadKey(*e));
        if (e->request)
            e->request->abandon();
    }
    lane.keys.remove(key);
    WebRequest *taken = found->request;
    ahead.erase(ahead.begin(), found + 1);
    fillAhead(lane);
    return taken;
}

void HttpTransfer::Private::plan(WebRequest::Mode mode, const HttpTransfer::Planned &planned,
                                 const QString &spillDirectory)
{
    AheadLane &lane = lanes[mode];
    if (lane.keys.contains(aheadKey(mode, planned.address, planned.headers)))
        return;
    lane.entries.push_back(AheadEntry{mode, planned, spillDirectory});
    lane.keys.insert(aheadKey(lane.entries.back()));
}

// Starts a lane's planned requests in order, up to the limit of requests ahead.
void HttpTransfer::Private::fillAhead(AheadLane &lane)
{
    int started = 0;
    qint64 pageBytes = 0;
    for (AheadEntry &e : lane.entries) {
        if (started >= aheadLimit())
            return;
        if (e.request) {
            ++started;
            pageBytes += e.request->pageBytes();
            continue;
        }
        if (e.mode == WebRequest::Mode::Page && pageBytes >= AheadPageBudget)
            return;
        e.request = newRequest(e.mode, e.planned, q);
        if (!e.spillDirectory.isEmpty())
            e.request->spillInto(e.spillDirectory);
        e.request->begin();
        ++started;
    }
}

void HttpTransfer::Private::dropLane(AheadLane &lane)
{
    for (AheadEntry &e : lane.entries)
        if (e.request)
            e.request->abandon();
    lane.entries.clear();
    lane.keys.clear();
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
    DropAhead();
    d->release();
    delete d;
    CurlMulti::release();
}

QString HttpTransfer::OpenURL(const QString &address)
{
    d->start(Planned{address, QString()}, WebRequest::Mode::Page);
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
    d->start(Planned{address, headers}, modeFor(d->purpose));
}

void HttpTransfer::ExecuteFirstBytes(const QString &address, const QString &headers, qint64 bytes)
{
    d->start(Planned{address, headers, bytes}, WebRequest::Mode::FirstBytes);
}

QByteArray HttpTransfer::firstBytes() const
{
    return d->request && d->request->mode() == WebRequest::Mode::FirstBytes ? d->request->page() : QByteArray();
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

bool HttpTransfer::transientFailure() const
{
    return d->outcome().transient;
}

QString HttpTransfer::userAgent()
{
    return UserAgentText();
}

void HttpTransfer::PlanAhead(const QList<Planned> &requests, const QString &spillDirectory)
{
    for (const Planned &planned : requests)
        d->plan(planned.firstBytes > 0 ? WebRequest::Mode::FirstBytes : modeFor(d->purpose), planned, spillDirectory);
    for (auto &[mode, lane] : d->lanes)
        d->fillAhead(lane);
}

void HttpTransfer::PlanPagesAhead(const QStringList &addresses)
{
    for (const QString &address : addresses)
        d->plan(WebRequest::Mode::Page, Planned{address, QString()}, QString());
    d->fillAhead(d->lanes[WebRequest::Mode::Page]);
}

std::optional<QString> HttpTransfer::PeekPage(const QString &address) const
{
    const auto pages = d->lanes.find(WebRequest::Mode::Page);
    if (pages == d->lanes.end())
        return std::nullopt;
    for (const AheadEntry &e : pages->second.entries) {
        if (e.planned.address != address)
            continue;
        if (!e.request || !e.request->ended() || e.request->outcome().failed)
            return std::nullopt;
        return DecodePage(e.request->page(), e.request->contentType());
    }
    return std::nullopt;
}

void HttpTransfer::DropAhead()
{
    for (auto &[mode, lane] : d->lanes)
        d->dropLane(lane);
}

void HttpTransfer::DropPagesAhead()
{
    d->dropLane(d->lanes[WebRequest::Mode::Page]);
}

void HttpTransfer::setConnectionsPerServer(int connections)
{
    s_connections = std::max(1, connections);
    CurlMulti::setConnectionsPerServer(s_connections);
}
