// The transfer component's interface over the fake web: linked into the fuzz targets in place of the
// real one (the library's object file is then never pulled in), so a scan runs without sockets,
// threads or waits, and every answer comes from the fuzzer's input.
#include "platform/httptransfer.h"

#include <QTimer>

#include "core/constants.h"
#include "fakeweb.h"

namespace {
FakeWeb &installedWeb()
{
    static FakeWeb web;
    return web;
}

FakeAnswer answer(const QString &address)
{
    return installedWeb() ? installedWeb()(address) : FakeAnswer{404, {}, {}};
}
} // namespace

void SetFakeWeb(FakeWeb web)
{
    installedWeb() = std::move(web);
}

struct HttpTransfer::Private {
    Purpose purpose;
    FakeAnswer answer;
    qsizetype offset = 0;
    quint64 generation = 0;
    bool executing = false;
    bool answered = false;
    bool cancelled = false;
};

HttpTransfer::HttpTransfer(Purpose purpose, QObject *parent) : QObject(parent), d(new Private{purpose, {}})
{}

HttpTransfer::~HttpTransfer()
{
    delete d;
}

QString HttpTransfer::OpenURL(const QString &address)
{
    const FakeAnswer page = answer(address);
    if (page.status >= 400 || page.body.size() > Limits::PageCapBytes)
        return QString();
    return QString::fromUtf8(page.body);
}

void HttpTransfer::Execute(const QString &address, const QString &, const QString &)
{
    const quint64 request = ++d->generation;
    d->answer = answer(address);
    d->offset = 0;
    d->executing = true;
    d->answered = d->cancelled = false;
    // Answers come through the event loop, as real ones do.
    QTimer::singleShot(0, this, [this, request] {
        if (request != d->generation)
            return;
        d->executing = false;
        d->answered = true;
        emit StateChanged(TransferState::ResponseCompleted);
    });
}

bool HttpTransfer::StillExecuting() const
{
    return d->executing;
}

QString HttpTransfer::GetHeader() const
{
    if (!d->answered)
        return QString();
    return QStringLiteral("HTTP/1.1 %1 Fake\r\n").arg(d->answer.status) + QString::fromLatin1(d->answer.headers);
}

QByteArray HttpTransfer::GetChunk(int size)
{
    if (!d->answered || d->cancelled || size <= 0)
        return QByteArray();
    const QByteArray chunk = d->answer.body.mid(d->offset, size);
    d->offset += chunk.size();
    return chunk;
}

// The fake web knows no ranges: every answer is the whole file, as from a server that ignores them.
void HttpTransfer::ExecuteFirstBytes(const QString &address, const QString &headers, qint64)
{
    Execute(address, QStringLiteral("GET"), headers);
}

QByteArray HttpTransfer::firstBytes() const
{
    return d->answered ? d->answer.body : QByteArray();
}

bool HttpTransfer::transientFailure() const
{
    return false;
}

void HttpTransfer::Cancel()
{
    ++d->generation;
    d->executing = false;
    d->cancelled = true;
}

int HttpTransfer::statusCode() const
{
    return d->answered ? d->answer.status : 0;
}

QString HttpTransfer::errorText() const
{
    return d->cancelled || d->answered ? QString() : QStringLiteral("no answer");
}

bool HttpTransfer::failed() const
{
    return d->cancelled || !d->answered || d->answer.status >= 400;
}

QString HttpTransfer::userAgent()
{
    return QStringLiteral("Vantrel-fuzz");
}

// Every answer is at hand at once: nothing is worth asking ahead.
void HttpTransfer::PlanAhead(const QList<Planned> &, const QString &) {}

void HttpTransfer::PlanPagesAhead(const QStringList &) {}

std::optional<QString> HttpTransfer::PeekPage(const QString &) const
{
    return std::nullopt;
}

void HttpTransfer::DropAhead() {}

void HttpTransfer::DropPagesAhead() {}

// The made-up web keeps no bodies: every download asks again.
void HttpTransfer::KeepBodies(const QString &, qint64, qint64) {}

bool HttpTransfer::KeepsBodies() const
{
    return false;
}

void HttpTransfer::DropKeptBody(const QString &) {}

void HttpTransfer::TakeKeptBodiesFrom(HttpTransfer &, qint64) {}

void HttpTransfer::setConnectionsPerServer(int) {}
