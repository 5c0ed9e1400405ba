#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

// The program's one HTTP client. Three instances serve the program: inetDL (pages and file
// downloads), inetHeader (size probes of found files) and inetExchange (the site exchange).
// One request runs at a time on an instance; starting another abandons the one still running, and
// nothing of an abandoned request reaches the caller any more. Every wait is event-driven with a
// deadline: a transfer on which no bytes arrive for Limits::IdleTimeoutMs has failed. Redirects are
// followed (at most Limits::MaxRedirects, never from https to http); the proxy comes from http_proxy,
// https_proxy and no_proxy. Addresses other than http:// and https:// fail like an unreachable server.
// Once the program is ending no request starts: it fails at once.
class HttpTransfer : public QObject
{
    Q_OBJECT
public:
    enum class Purpose {
        // Bodies stream through a small bounded buffer read with GetChunk; a file is never held whole.
        Download,
        // Complete once the headers are in; a large body is never downloaded.
        HeaderProbe,
        // Plain requests whose answer is read to its end (at most Limits::PageCapBytes) and dropped.
        Exchange,
    };

    explicit HttpTransfer(Purpose purpose, QObject *parent = nullptr);
    ~HttpTransfer() override;

    // Fetches a whole page and returns it decoded; the empty text on any failure, an HTTP status of
    // 400 or more, a body over Limits::PageCapBytes, a transfer idle for too long or a Cancel. Reports
    // no StateChanged.
    QString OpenURL(const QString &address);

    // Starts a request and returns at once. headers is a block of "Name: value\r\n" lines. A request
    // still running on this instance is cancelled first.
    void Execute(const QString &address, const QString &operation = QStringLiteral("GET"),
                 const QString &headers = QString());
    // True while the caller has to wait for the started request: for Download and HeaderProbe until
    // its response headers are in (the body of a download then streams through GetChunk) or it failed;
    // for Exchange until the whole response is in or it failed.
    bool StillExecuting() const;
    // The status line ("HTTP/1.1 200 OK") and every header line of the last response, each ended by
    // "\r\n"; the empty text before the headers arrive.
    QString GetHeader() const;
    // Waits for the next bytes of the body and gives at most size of them; the empty array at its end,
    // after an error or after Cancel. The body of an error status is given like any other.
    QByteArray GetChunk(int size);
    // Abandons the running request; a waiting GetChunk returns the empty array.
    void Cancel();

    // Starts a request for the first bytes of a file on a HeaderProbe instance, and returns at once;
    // headers may ask for a range. Complete for StillExecuting and StateChanged once that many bytes
    // of the body are in, the body has ended or an answer other than 2xx came; the rest of the body
    // is dropped. A request still running is cancelled first.
    void ExecuteFirstBytes(const QString &address, const QString &headers, qint64 bytes);
    // The body bytes that the last ExecuteFirstBytes received, at most as many as it asked for.
    QByteArray firstBytes() const;

    // The HTTP status code of the last response, 0 when none arrived.
    int statusCode() const;
    // Why the last request failed when no error status tells it: the network's words ("Connection
    // refused", "Host ... not found"), or why this side gave it up ("timed out: ..."). Empty otherwise.
    QString errorText() const;
    // True when the last request cannot have delivered the whole resource: it failed, was cancelled
    // before its end, answered with a status of 400 or more, or ended before the announced length.
    bool failed() const;
    // True when the last request failed in a way that asking again may cure: the connection was
    // refused or reset, nothing or too little arrived in time, or the body was cut off.
    bool transientFailure() const;

    // Sends every request with this user agent ("Vantrel/2.0.0").
    static QString userAgent();

    // A request the caller is going to make: the address and its header block.
    struct Planned {
        QString address;
        QString headers;
        // For ExecuteFirstBytes: how many bytes; 0 for Execute.
        qint64 firstBytes = 0;
    };
    // Starts requests ahead of the Execute that will ask for them (downloads, size probes), in the
    // order given and a few more at a time than there are connections (none with one); an
    // Execute for a planned address with the same headers takes over its request, answer and state
    // reports. A download's body waits in a temporary file in spillDirectory meanwhile. Addresses
    // already planned keep their place; planned requests that a later one passes over are dropped.
    // Pages, downloads and probes are planned apart: a page read passes over no planned download.
    void PlanAhead(const QList<Planned> &requests, const QString &spillDirectory = QString());
    // The same for the pages OpenURL is going to read; pages read ahead are held within a bound.
    void PlanPagesAhead(const QStringList &addresses);
    // The text of a page read ahead and complete, left for the OpenURL that will take it; none while
    // it is not (yet) there.
    std::optional<QString> PeekPage(const QString &address) const;
    // Drops every request planned or started ahead, and their temporary files.
    void DropAhead();
    // Drops only the pages planned or read ahead.
    void DropPagesAhead();
    // Size probes keep the bodies of the files they ask for (HeaderProbe), so that a download need
    // not ask again: a probe asks with GET, and the body of a 200 answer of at most fileBytes, up to
    // totalBytes in all, goes on arriving into a hidden temporary file in directory once its headers
    // are reported. An empty directory keeps none. Drops the bodies kept so far.
    void KeepBodies(const QString &directory, qint64 fileBytes, qint64 totalBytes);
    bool KeepsBodies() const;
    // Drops the body kept of address, which no download is going to ask for.
    void DropKeptBody(const QString &address);
    // Downloads take over the bodies that probes keeps (Download): an Execute with a probe's address
    // and headers gets its answer and body instead of a new request, and PlanAhead starts none for
    // it. A body kept for more than recheckAfterMs serves only when a conditional request finds the
    // file unchanged (304); otherwise that request's answer is the download's.
    void TakeKeptBodiesFrom(HttpTransfer &probes, qint64 recheckAfterMs);
    // How many connections all instances together open to one server at most (1 at the start);
    // requests beyond it wait for a free connection.
    static void setConnectionsPerServer(int connections);

signals:
    // TransferState::ResponseCompleted once the response headers are in (for a redirect: those of the
    // final answer); TransferState::Error as soon as a request has failed for good.
    void StateChanged(int state);

private:
    struct Private;
    Private *d;
};
