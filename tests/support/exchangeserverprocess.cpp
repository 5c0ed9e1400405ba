#include "support/exchangeserverprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

namespace {
QString serverProgram()
{
    return QStringLiteral(VANTREL_EXCHANGE_SERVER);
}
} // namespace

ExchangeServerProcess::ExchangeServerProcess() = default;

ExchangeServerProcess::~ExchangeServerProcess()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(10000))
        m_server.kill();
}

bool ExchangeServerProcess::start()
{
    m_server.start(serverProgram(), {QStringLiteral("--data"), m_data.path(), QStringLiteral("--listen"),
                                     QStringLiteral("127.0.0.1:0")});
    static const QRegularExpression line(QStringLiteral("^(Listening on 127\\.0\\.0\\.1:(\\d+))\\n"));
    const QDeadlineTimer deadline(20000);
    QByteArray said;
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

QString ExchangeServerProcess::base() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

int ExchangeServerProcess::operate(const QStringList &arguments)
{
    QProcess process;
    process.start(serverProgram(), QStringList{QStringLiteral("--data"), m_data.path()} + arguments);
    if (!process.waitForFinished(20000))
        return -1;
    m_output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QStringList ExchangeServerProcess::pending()
{
    if (operate({QStringLiteral("--pending")}) != 0)
        return {QStringLiteral("<failed>")};
    return QString::fromUtf8(m_output).split(u'\n', Qt::SkipEmptyParts);
}

void ExchangeServerProcess::approveAll()
{
    for (const QString &entry : pending())
        operate({QStringLiteral("--approve"), entry.section(u'\t', 0, 0)});
}

QStringList ExchangeServerProcess::notices() const
{
    QFile log(m_data.path() + QStringLiteral("/notices.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
