#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A vantrel-exchange-server for one test: its own data directory, listening on 127.0.0.1 on a free
// port; stopped at the end of the test. The operator's commands run on the same data.
class ExchangeServerProcess
{
public:
    ExchangeServerProcess();
    ~ExchangeServerProcess();

    // Starts serving; false when the server does not say where it listens.
    bool start();
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT/", the exchange's base address.
    QString base() const;
    // What the server printed when it started listening.
    QString listening() const { return m_listening; }

    // Runs an operator's command (--pending, --approve ID, --remove ID); its exit status.
    int operate(const QStringList &arguments);
    // The lines --pending prints.
    QStringList pending();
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
};
