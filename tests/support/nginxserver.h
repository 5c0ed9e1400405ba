#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real nginx serving one directory on 127.0.0.1 twice: over plain HTTP/1.1 and over TLS with
// HTTP/2, with a certificate made for 127.0.0.1 that the client trusts through caFile(). Its
// access log names every request's connection, so a test can count the connections a client used.
class NginxServer
{
public:
    explicit NginxServer(const QString &root);
    ~NginxServer();

    // Empty when nginx runs; else why it does not (nginx or openssl missing, nginx failed).
    QString error() const { return m_error; }
    // "http://127.0.0.1:PORT" + path, and "https://127.0.0.1:PORT" + path on the HTTP/2 server.
    QString plainUrl(const QString &path) const;
    QString tlsUrl(const QString &path) const;
    // The certificate to trust (SSL_CERT_FILE) for tlsUrl.
    QString caFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

    struct Logged {
        QString connection;
        int port = 0;
        QString request;
        QString protocol;
        int status = 0;
    };
    // Every request logged so far.
    QList<Logged> log() const;
    int plainPort() const { return m_plainPort; }
    int tlsPort() const { return m_tlsPort; }

private:
    bool makeCertificate();
    void writeConfig(const QString &root);
    bool awaitPorts();

    QTemporaryDir m_dir;
    QProcess m_nginx;
    int m_plainPort = 0;
    int m_tlsPort = 0;
    QString m_error;
};
