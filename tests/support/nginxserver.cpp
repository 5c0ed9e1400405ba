/*
 * Starts a private nginx process that serves one directory over plain HTTP and over TLS with
 * HTTP/2. The constructor runs its steps in order: find nginx, make a self-signed certificate with
 * openssl, pick two free loopback ports, write the configuration into m_dir, start nginx and poll
 * until both ports accept. The first step that fails leaves its reason in m_error and skips the
 * rest. log() parses the access log in the format that configuration sets.
 */
#include "support/nginxserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include "support/childprocess.h"

namespace {
sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A port nobody listens on now; nginx takes it a moment later.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 asks the system for any free port. getsockname reads back the port it picked, and
    // closing the socket leaves that port free for nginx.
    sockaddr_in a = loopback(0);
    socklen_t length = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &length);
    ::close(s);
    return ntohs(a.sin_port);
}

bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = loopback(port);
    // A completed connect means something is listening on the port now.
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

QString program(const QString &name)
{
    // With search paths given, findExecutable looks only there, not in PATH; an empty result means
    // not found.
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}
} // namespace

NginxServer::NginxServer(const QString &root)
{
    const QString nginx = program(QStringLiteral("nginx"));
    if (nginx.isEmpty()) {
        m_error = QStringLiteral("nginx is not installed (Debian package nginx)");
        return;
    }
    if (!makeCertificate())
        return;
    // Both ports are chosen before the configuration is written, since it names them.
    m_plainPort = freePort();
    m_tlsPort = freePort();
    writeConfig(root);
    m_nginx.setProcessChannelMode(QProcess::MergedChannels);
    // -p makes the scratch directory nginx's prefix, and -c points at the configuration written
    // there. Merged channels let the error below carry nginx's stderr too.
    m_nginx.start(nginx, {QStringLiteral("-p"), m_dir.path(), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("nginx.conf"))});
    if (!awaitPorts())
        m_error = QStringLiteral("nginx did not start: ") + QString::fromLocal8Bit(m_nginx.readAll());
}

NginxServer::~NginxServer()
{
    stopChild(m_nginx);
}

bool NginxServer::makeCertificate()
{
    const QString openssl = program(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        m_error = QStringLiteral("openssl is not installed (Debian package openssl)");
        return false;
    }
    QProcess req;
    req.setProcessChannelMode(QProcess::MergedChannels);
    req.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                        QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                        QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                        QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                        m_dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"), caFile()});
    // Success needs a normal exit with code 0 within 30 seconds; otherwise the merged output
    // becomes the error.
    if (req.waitForFinished(30000) && req.exitStatus() == QProcess::NormalExit && req.exitCode() == 0)
        return true;
    m_error = QStringLiteral("openssl made no certificate: ") + QString::fromLocal8Bit(req.readAll());
    return false;
}

// One process in the foreground, as the user running the test, with every path in the scratch
// directory.
void NginxServer::writeConfig(const QString &root)
{
    const QString dir = m_dir.path();
    // %1 is the scratch directory, %2 and %3 the plain and TLS ports, %4 the served root. The log
    // format writes connection number and port, the quoted request, then protocol and status,
    // which log() splits apart again. The high keepalive_requests keeps nginx from closing a
    // kept-alive connection after a fixed number of requests.
    const QString config = QStringLiteral(R"(daemon off;
master_process off;
pid %1/nginx.pid;
error_log %1/error.log warn;
events { worker_connections 256; }
http {
    types { text/html html htm; image/jpeg jpg; image/png png; image/gif gif; }
    log_format connections '$connection $server_port "$request" $server_protocol $status';
    access_log %1/access.log connections;
    client_body_temp_path %1/body;
    proxy_temp_path %1/proxy;
    fastcgi_temp_path %1/fastcgi;
    uwsgi_temp_path %1/uwsgi;
    scgi_temp_path %1/scgi;
    keepalive_requests 100000;
    server {
        listen 127.0.0.1:%2;
        root %4;
    }
    server {
        listen 127.0.0.1:%3 ssl http2;
        ssl_certificate %1/cert.pem;
        ssl_certificate_key %1/key.pem;
        root %4;
    }
}
)")
                               .arg(dir)
                               .arg(m_plainPort)
                               .arg(m_tlsPort)
                               .arg(root);
    QFile file(m_dir.filePath(QStringLiteral("nginx.conf")));
    if (file.open(QIODevice::WriteOnly))
        file.write(config.toUtf8());
}

bool NginxServer::awaitPorts()
{
    if (!m_nginx.waitForStarted(10000))
        return false;
    // Polls every 20 ms for up to 10 seconds. A process that has exited returns false at once
    // instead of waiting out the deadline.
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(20)) {
        if (m_nginx.state() == QProcess::NotRunning)
            return false;
        // Both servers must accept before nginx counts as running.
        if (accepts(m_plainPort) && accepts(m_tlsPort))
            return true;
    }
    return false;
}

QString NginxServer::plainUrl(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_plainPort) + path;
}

QString NginxServer::tlsUrl(const QString &path) const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_tlsPort) + path;
}

QList<NginxServer::Logged> NginxServer::log() const
{
    QList<Logged> logged;
    QFile file(m_dir.filePath(QStringLiteral("access.log")));
    if (!file.open(QIODevice::ReadOnly))
        return logged;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Example: 5 8080 "GET /a.jpg HTTP/1.1" HTTP/1.1 200 gives head 5 and 8080, the request
        // GET /a.jpg HTTP/1.1, and tail HTTP/1.1 and 200. The last quote is used, so quotes inside
        // the request stay in it.
        const qsizetype open = line.indexOf(u'"');
        const qsizetype close = line.lastIndexOf(u'"');
        const QStringList head = line.left(open).split(u' ', Qt::SkipEmptyParts);
        const QStringList tail = line.mid(close + 1).split(u' ', Qt::SkipEmptyParts);
        // Lines of any other shape are skipped; a missing log gives an empty list.
        if (open < 0 || close <= open || head.size() != 2 || tail.size() != 2)
            continue;
        logged.append({head[0], head[1].toInt(), line.mid(open + 1, close - open - 1), tail[0], tail[1].toInt()});
    }
    return logged;
}
