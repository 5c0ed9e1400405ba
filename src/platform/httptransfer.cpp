#include "platform/httptransfer.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <sys/resource.h>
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

// A body a probe kept, waiting for the download that takes it.
struct KeptBody {
    WebRequest *request;
    qint64 since;
};

// "If-None-Match" and "If-Modified-Since" lines that ask whether the file of an answer has changed;
// empty when the answer names neither its version nor its date.
QString conditionalHeaders(const QString &answer)
{
    const ResponseHead head = ResponseHead::fromText(answer);
    QString lines;
    if (const QByteArray tag = head.value("ETag"); !tag.isEmpty())
        lines += QLatin1String("If-None-Match: ") + QString::fromLatin1(tag) + QLatin1String("\r\n");
    if (const QByteArray date = head.value("Last-Modified"); !date.isEmpty())
        lines += QLatin1String("If-Modified-Since: ") + QString::fromLatin1(date) + QLatin1String("\r\n");
    return lines;
}

// Each open file a kept body holds counts against the process's limit, with the connections: half
// of it is left to them.
int keptFilesAtOnce()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 512;
    return int(std::min<rlim_t>(limit.rlim_cur / 2, 1 << 20));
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

    // Probes: where and within what they keep bodies (none without a budget), and the bodies kept,
    // by address.
    QString keepDirectory;
    std::shared_ptr<KeepBudget> keepBudget;
    QHash<QString, KeptBody> kept;
    // Downloads: the probes whose kept bodies they take, and after how long one is asked about again.
    QPointer<HttpTransfer> keptSource;
    qint64 recheckAfterMs = 0;
    // A kept body that waits for the answer to whether its file is unchanged.
    WebRequest *recheck = nullptr;

    WebRequest *newRequest(WebRequest::Mode mode, const HttpTransfer::Planned &planned);
    void start(const HttpTransfer::Planned &planned, WebRequest::Mode mode);
    void listen();
    void onState(int state);
    void keep();
    std::optional<KeptBody> takeKept(const HttpTransfer::Planned &planned);
    bool holdsKept(const HttpTransfer::Planned &planned) const;
    void dropKept();
    void adopt(WebRequest *adopted);
    WebRequest *takeAhead(WebRequest::Mode mode, const QString &address, const QString &headers);
    void plan(WebRequest::Mode mode, const HttpTransfer::Planned &planned, const QString &spillDirectory);
    void fillAhead(AheadLane &lane);
    void dropLane(AheadLane &lane);
    void release();
    const WebRequest::Outcome &outcome() const { return request ? request->outcome() : last; }
};

WebRequest *HttpTransfer::Private::newRequest(WebRequest::Mode mode, const HttpTransfer::Planned &planned)
{
    auto *made = new WebRequest(mode, planned.address, planned.headers, q);
    made->setFirstBytes(planned.firstBytes);
    if (mode == WebRequest::Mode::Probe && keepBudget)
        made->keepBodyInto(keepDirectory, keepBudget);
    return made;
}

void HttpTransfer::Private::start(const HttpTransfer::Planned &planned, WebRequest::Mode mode)
{
    release();
    ++generation;
    last = {};
    if (WebRequest *ahead = takeAhead(mode, planned.address, planned.headers)) {
        adopt(ahead);
        return;
    }
    HttpTransfer::Planned asked = planned;
    if (std::optional<KeptBody> body = mode == WebRequest::Mode::Stream ? takeKept(planned) : std::nullopt) {
        if (TickCount() - body->since <= recheckAfterMs) {
            adopt(body->request);
            return;
        }
        // Kept for long: it serves only when the server says the file is still the same.
        const QString conditions = conditionalHeaders(body->request->outcome().headerText);
        if (conditions.isEmpty()) {
            body->request->abandon();
        } else {
            recheck = body->request;
            asked.headers += conditions;
        }
    }
    request = newRequest(mode, asked);
    listen();
    request->begin();
}

void HttpTransfer::Private::listen()
{
    QObject::connect(request, &WebRequest::stateChanged, q, [this](int state) { onState(state); });
}

void HttpTransfer::Private::onState(int state)
{
    if (recheck && state == TransferState::ResponseCompleted && request->outcome().status == 304) {
        std::exchange(request, nullptr)->abandon();
        adopt(std::exchange(recheck, nullptr));
        return;
    }
    // Changed, or not to be asked: the new answer is the one that counts.
    if (recheck)
        std::exchange(recheck, nullptr)->abandon();
    if (state == TransferState::ResponseCompleted && request && request->keepsBody() && purpose == Purpose::HeaderProbe)
        keep();
    emit q->StateChanged(state);
}

// The probe is answered; its body goes on arriving, for the download that takes it over.
void HttpTransfer::Private::keep()
{
    last = request->outcome();
    QObject::disconnect(request, &WebRequest::stateChanged, nullptr, nullptr);
    if (const auto old = kept.constFind(request->address()); old != kept.cend())
        old->request->abandon();
    kept.insert(request->address(), KeptBody{request, TickCount()});
    request = nullptr;
}

std::optional<KeptBody> HttpTransfer::Private::takeKept(const HttpTransfer::Planned &planned)
{
    if (!holdsKept(planned))
        return std::nullopt;
    const KeptBody body = keptSource->d->kept.take(planned.address);
    // A body that broke off is asked for afresh.
    if (body.request->outcome().failed) {
        body.request->abandon();
        return std::nullopt;
    }
    body.request->setParent(q);
    return body;
}

bool HttpTransfer::Private::holdsKept(const HttpTransfer::Planned &planned) const
{
    if (!keptSource)
        return false;
    const auto found = keptSource->d->kept.constFind(planned.address);
    return found != keptSource->d->kept.cend() && found->request->headers() == planned.headers;
}

void HttpTransfer::Private::dropKept()
{
    for (const KeptBody &body : std::as_const(kept))
        body.request->abandon();
    kept.clear();
}

// Takes over a request started ahead; what it has reported so far reaches the caller once the
// caller waits, as it would have from a request started now.
void HttpTransfer::Private::adopt(WebRequest *adopted)
{
    request = adopted;
    // A probe's kept body still waits for its reader.
    if (purpose != Purpose::HeaderProbe)
        request->stopSpilling();
    listen();
    const QList<int> states = request->states();
    if (states.contains(TransferState::ResponseCompleted) && request->keepsBody() && purpose == Purpose::HeaderProbe)
        keep();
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
        e.request = newRequest(e.mode, e.planned);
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
    if (recheck)
        std::exchange(recheck, nullptr)->abandon();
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
    d->dropKept();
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
        if (!d->holdsKept(planned))
            d->plan(planned.firstBytes > 0 ? WebRequest::Mode::FirstBytes : modeFor(d->purpose), planned,
                    spillDirectory);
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

void HttpTransfer::KeepBodies(const QString &directory, qint64 fileBytes, qint64 totalBytes)
{
    d->dropKept();
    d->keepDirectory = directory;
    d->keepBudget.reset();
    if (!directory.isEmpty() && fileBytes > 0 && totalBytes > 0)
        d->keepBudget = std::make_shared<KeepBudget>(KeepBudget{fileBytes, totalBytes, keptFilesAtOnce()});
}

bool HttpTransfer::KeepsBodies() const
{
    return d->keepBudget != nullptr;
}

void HttpTransfer::DropKeptBody(const QString &address)
{
    if (const auto found = d->kept.constFind(address); found != d->kept.cend()) {
        found->request->abandon();
        d->kept.erase(found);
    }
}

void HttpTransfer::TakeKeptBodiesFrom(HttpTransfer &probes, qint64 recheckAfterMs)
{
    d->keptSource = &probes;
    d->recheckAfterMs = recheckAfterMs;
}

void HttpTransfer::setConnectionsPerServer(int connections)
{
    s_connections = std::max(1, connections);
    CurlMulti::setConnectionsPerServer(s_connections);
}
