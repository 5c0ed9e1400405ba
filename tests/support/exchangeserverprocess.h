#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A vantrel-exchange-server for one test: its own data directory (which the server creates), listening
// on 127.0.0.1 on a free port; stopped at the end of the test. The operator's commands run on the
// same data.
class ExchangeServerProcess
{
public:
    ExchangeServerProcess();
    ~ExchangeServerProcess();

    // Starts serving with the given serving options; false when the server does not say where it
    // listens.
    bool start(const QStringList &options = {});
    // Ends the server at once, as kill -9 does; start() serves the same data again.
    void kill();
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT/", the exchange's base address.
    QString base() const;
    // What the server printed when it started listening.
    QString listening() const { return m_listening; }
    QString dataPath() const { return m_data.path() + QStringLiteral("/exchange"); }

    // Runs an operator's command (--pending, --approve ID, --remove ID, ...); its exit status.
    int operate(const QStringList &arguments);
    // What the last command printed on standard output and standard error.
    QByteArray output() const { return m_output; }
    QByteArray errors() const { return m_errors; }
    // The lines --pending prints, with the filter's arguments.
    QStringList pending(const QStringList &filter = {});
    // Approves every waiting entry.
    void approveAll();
    // The lines of the notice log.
    QStringList notices() const;

private:
    QTemporaryDir m_data;
    QProcess m_server;
    int m_port = 0;
    QString m_listening;
    QByteArray m_output;
    QByteArray m_errors;
};

// A connection to 127.0.0.1 made by hand, from a loopback address of the test's choosing
// (127.0.0.0/8), for requests no HTTP client would send and for clients that never finish.
class RawConnection
{
public:
    RawConnection(int port, const char *from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return m_fd >= 0; }
    // False when the server no longer takes the bytes.
    bool send(const QByteArray &bytes);
    // What the server sends until it closes the connection, or until timeoutMs have passed.
    QByteArray receive(int timeoutMs = 5000);
    // True when the server has closed the connection by the end of timeoutMs.
    bool closedWithin(int timeoutMs);

private:
    int m_fd = -1;
};

// Sends request on a new connection from from and gives the answer, whole once the server closes.
QByteArray RawExchange(int port, const QByteArray &request, const char *from = "127.0.0.1", int timeoutMs = 5000);
// The status code of an answer's first line; 0 when there is no answer.
int StatusOf(const QByteArray &answer);
// The value of a header of an answer; empty when it has none.
QByteArray HeaderOf(const QByteArray &answer, const QByteArray &name);
