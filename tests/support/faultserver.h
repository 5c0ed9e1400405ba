#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

// How a scripted answer ends.
enum class FaultEnd {
    Close, // an orderly close
    Reset, // a reset (RST), as a crashed or hostile server sends it
    Hang,  // silence until the server stops
};

// One route of the fault server: exact bytes, framing included, so that answers no well-behaved
// server library would send (a wrong length, a broken chunk) can be served.
struct FaultRoute {
    // The route's path is "/" + name.
    const char *name;
    // Status line and header lines, the blank line included.
    QByteArray head;
    QByteArray body;
    FaultEnd end = FaultEnd::Close;
    // 0: the body goes out at once; otherwise one byte per this many milliseconds.
    int byteDelayMs = 0;
};

// A server on 127.0.0.1 and a free port, in its own thread, that answers every request with the
// route of its path (404 for none) and then ends the connection as the route says. Routes of the
// same name answer one request each, in their order; the last of them answers every further one.
class FaultServer
{
public:
    explicit FaultServer(const QList<FaultRoute> &routes);
    ~FaultServer();

    // "http://127.0.0.1:PORT/" + name.
    QString url(const QString &name) const;
    // The heads of the requests for the route, request line and header lines, in their order.
    QList<QByteArray> requests(const QString &name) const;
    // The value of a header line of a request head (any case), empty when it has none.
    static QByteArray headerValue(const QByteArray &head, const char *name);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
