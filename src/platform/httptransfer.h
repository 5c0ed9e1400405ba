#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// The program's one HTTP client. Three instances serve the program: inetDL (pages and file
// downloads), inetHeader (size probes of found files) and inetExchange (the site exchange).
// Every wait is event-driven with a deadline; nothing spins.
class HttpTransfer : public QObject
{
    Q_OBJECT
public:
    enum class Purpose {
        // Bodies stream through a small bounded buffer read with GetChunk.
        Download,
        // Complete once the headers are in; a large body is never downloaded.
        HeaderProbe,
        // Plain requests whose whole (small) body is read.
        Exchange,
    };

    explicit HttpTransfer(Purpose purpose, QObject *parent = nullptr);
    ~HttpTransfer() override;

    // Fetches a whole page and returns it decoded; the empty text on any failure, an HTTP status of
    // 400 or more, a body over the page cap or a transfer idle for too long.
    QString OpenURL(const QString &address);

    // Starts a request and returns at once. headers is a block of "Name: value\r\n" lines. A request
    // still running on this instance is cancelled first.
    void Execute(const QString &address, const QString &operation = QStringLiteral("GET"),
                 const QString &headers = QString());
    // True while the started request runs (for a probe: until its headers are in or it failed).
    bool StillExecuting() const;
    // The status line and every header line of the last response, each ended by "\r\n".
    QString GetHeader() const;
    // Waits for up to size bytes of the body; the empty array at its end, after an error or Cancel.
    QByteArray GetChunk(int size);
    // Abandons the running request; a waiting GetChunk returns the empty array.
    void Cancel();

    // The HTTP status code of the last response, 0 when none arrived.
    int statusCode() const;
    // True when the last request cannot have delivered the whole resource: it failed, was cancelled
    // before its end, answered with a status of 400 or more, or ended before the announced length.
    bool failed() const;

    // Sends every request with this user agent (tests may inspect it).
    static QString userAgent();

signals:
    // TransferState::ResponseCompleted once the response headers are in; TransferState::Error at once
    // when the request has failed for good.
    void StateChanged(int state);

private:
    struct Private;
    Private *d;
};
