#include "support/exchangeserverprocess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

#include "support/childprocess.h"

namespace {
QString serverProgram()
{
    // The program's path is given by the build as a macro.
    return QStringLiteral(VANTREL_EXCHANGE_SERVER);
}

// Port 0 lets the system choose the port when used to bind a source.
sockaddr_in loopback(const char *address, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    inet_pton(AF_INET, address, &a.sin_addr);
    return a;
}
} // namespace

ExchangeServerProcess::ExchangeServerProcess() = default;

ExchangeServerProcess::~ExchangeServerProcess()
{
    stopChild(m_server);
}

bool ExchangeServerProcess::start(const QStringList &options)
{
    // Port 0 makes the system pick a free port; the server's first line tells which one it chose.
    m_server.start(serverProgram(), QStringList{QStringLiteral("--data"), dataPath(), QStringLiteral("--listen"),
                                                QStringLiteral("127.0.0.1:0")} +
                                        options);
    // The match runs against all output gathered so far, so a line split across reads still
    // matches once it is complete. Capture 1 is the whole announcement and capture 2 the port.
    static const QRegularExpression line(QStringLiteral("^(Listening on 127\\.0\\.0\\.1:(\\d+))\\n"));
    const QDeadlineTimer deadline(20000);
    QByteArray said;
    // Stops when 20 seconds pass or the child ends or goes quiet, and then start() returns false.
    while (!deadline.hasExpired() && m_server.waitForReadyRead(int(deadline.remainingTime()))) {
        said += m_server.readAllStandardOutput();
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(said));
        if (m.hasMatch()) {
            m_listening = m.captured(1);
            m_port = m.captured(2).toInt();
            return true;
        }
    }
    return false;
}

void ExchangeServerProcess::kill()
{
    m_server.kill();
    m_server.waitForFinished(10000);
}

QString ExchangeServerProcess::base() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

// On timeout, output() and errors() keep the previous command's text. A crash also yields -1, so
// -1 means the command did not end normally.
int ExchangeServerProcess::operate(const QStringList &arguments)
{
    QProcess process;
    process.start(serverProgram(), QStringList{QStringLiteral("--data"), dataPath()} + arguments);
    if (!process.waitForFinished(20000))
        return -1;
    m_output = process.readAllStandardOutput();
    m_errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A failed command becomes the single line "<failed>", which a test sees as an unexpected entry.
QStringList ExchangeServerProcess::pending(const QStringList &filter)
{
    if (operate(QStringList{QStringLiteral("--pending")} + filter) != 0)
        return {QStringLiteral("<failed>")};
    return QString::fromUtf8(m_output).split(u'\n', Qt::SkipEmptyParts);
}

void ExchangeServerProcess::approveAll()
{
    // The ID is the first tab-separated field of each pending line; each approval's exit status is
    // not checked.
    for (const QString &entry : pending())
        operate({QStringLiteral("--approve"), entry.section(u'\t', 0, 0)});
}

// A missing log reads as no notices.
QStringList ExchangeServerProcess::notices() const
{
    QFile log(dataPath() + QStringLiteral("/notices.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Binding the source address with port 0 before connecting picks which loopback address the server
// sees. On any failure the descriptor is -1, and send, receive and closedWithin do nothing.
RawConnection::RawConnection(int port, const char *from)
{
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in source = loopback(from, 0);
    const sockaddr_in server = loopback("127.0.0.1", port);
    if (m_fd >= 0 && (bind(m_fd, reinterpret_cast<const sockaddr *>(&source), sizeof source) != 0 ||
                      connect(m_fd, reinterpret_cast<const sockaddr *>(&server), sizeof server) != 0)) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawConnection::~RawConnection()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Partial sends are retried; false when unconnected or when a send fails.
bool RawConnection::send(const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return m_fd >= 0;
}

// Ends at the server's close, at an error, or when no more bytes come before the deadline; what
// arrived until then is returned.
QByteArray RawConnection::receive(int timeoutMs)
{
    QByteArray got;
    const QDeadlineTimer deadline(timeoutMs);
    while (m_fd >= 0 && !deadline.hasExpired()) {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, int(deadline.remainingTime())) <= 0)
            break;
        char buffer[16384];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        got.append(buffer, n);
    }
    return got;
}

// Incoming data is read and discarded. A read of zero or an error counts as closed, and silence
// until the deadline counts as still open.
bool RawConnection::closedWithin(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_fd >= 0 && !deadline.hasExpired()) {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, int(deadline.remainingTime())) <= 0)
            return false;
        char buffer[16384];
        if (::recv(m_fd, buffer, sizeof buffer, 0) <= 0)
            return true;
    }
    return false;
}

QByteArray RawExchange(int port, const QByteArray &request, const char *from, int timeoutMs)
{
    RawConnection connection(port, from);
    connection.send(request);
    return connection.receive(timeoutMs);
}

// "HTTP/1.1 200" is exactly 12 bytes, the least that holds a code; other protocol versions give 0.
int StatusOf(const QByteArray &answer)
{
    if (!answer.startsWith("HTTP/1.1 ") || answer.size() < 12)
        return 0;
    return answer.mid(9, 3).toInt();
}

// Only the head before the blank line is searched; with no blank line, left(-1) gives the whole
// answer. trimmed() drops the '\r' left by splitting on '\n', and the first matching line wins.
QByteArray HeaderOf(const QByteArray &answer, const QByteArray &name)
{
    const QByteArray head = answer.left(answer.indexOf("\r\n\r\n"));
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}
