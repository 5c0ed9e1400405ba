/*
 * Runs a real browser for tests. BrowserProcess spawns it in a process group of its own, sends its
 * standard output and error to a numbered log in the home directory, and can connect two pipes on
 * descriptors 3 and 4 for NUL-separated JSON commands. call writes one command, then reads
 * messages through nextMessage, which keeps partial reads in a buffer, until the reply with the
 * same id arrives. Destruction ends the group and then every process sharing this test's
 * XDG_RUNTIME_DIR. PollUntil and MakeRuntimeDirectoryPrivate support tests that wait on such a
 * browser.
 */
#include "realbrowser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
// A pipe end moved above the descriptors the child expects, so that placing it on 3 or 4 in the
// child always clears its close-on-exec flag.
int highDescriptor(int fd)
{
    // The copy is placed at descriptor 10 or above and closes on exec. The original is closed
    // either way, so a failed duplication leaves -1.
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return high;
}

bool alive(pid_t pid)
{
    // Signal 0 only checks that the process exists. A process that has exited but not yet been
    // reaped still counts as alive.
    return ::kill(pid, 0) == 0;
}
} // namespace

QString BrowserProcess::find(const QStringList &names)
{
    // Returns the first name found on PATH, in the order given. Returns an empty string if none is
    // found.
    for (const QString &name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

BrowserProcess::BrowserProcess(const QString &program, const QStringList &arguments, bool devtoolsPipe)
{
    // The counter is shared by all instances, so each gets its own log: browser-1.log,
    // browser-2.log and so on.
    static int count = 0;
    m_log = QDir::homePath() + QStringLiteral("/browser-%1.log").arg(++count);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = QFile::encodeName(m_log);
    // Standard output opens the log, truncated and owner-only, and standard error is then copied
    // from it. The actions run in that order, so both streams end up in one file.
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    int toBrowser[2] = {-1, -1}, fromBrowser[2] = {-1, -1};
    // Pipes are made only when asked for. If the first pipe call fails, the second is skipped.
    if (devtoolsPipe && ::pipe(toBrowser) == 0 && ::pipe(fromBrowser) == 0) {
        for (int *fd : {&toBrowser[0], &toBrowser[1], &fromBrowser[0], &fromBrowser[1]})
            *fd = highDescriptor(*fd);
        // The child reads commands on descriptor 3 and writes replies on descriptor 4.
        posix_spawn_file_actions_adddup2(&actions, toBrowser[0], 3);
        posix_spawn_file_actions_adddup2(&actions, fromBrowser[1], 4);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Process group 0 makes the child lead a new group whose id equals its pid. The destructor can
    // then signal -m_pid to reach the browser and everything it started.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    QList<QByteArray> argv{QFile::encodeName(program)};
    for (const QString &a : arguments)
        argv.append(a.toUtf8());
    std::vector<char *> pointers;
    // These pointers point into argv's byte arrays, which stay alive until posix_spawn has
    // returned.
    for (QByteArray &a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    // -1 marks a failed spawn, so running and the destructor both skip the process.
    if (::posix_spawn(&m_pid, argv.first().constData(), &actions, &attributes, pointers.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child's ends are closed here so that reads on m_fromBrowser see end-of-file once the
    // browser exits.
    if (devtoolsPipe) {
        ::close(toBrowser[0]);
        ::close(fromBrowser[1]);
        m_toBrowser = toBrowser[1];
        m_fromBrowser = fromBrowser[0];
    }
}

BrowserProcess::~BrowserProcess()
{
    if (m_toBrowser >= 0)
        ::close(m_toBrowser);
    if (m_fromBrowser >= 0)
        ::close(m_fromBrowser);
    if (m_pid > 0) {
        ::kill(-m_pid, SIGTERM);
        const QDeadlineTimer deadline(15000);
        while (::waitpid(m_pid, nullptr, WNOHANG) == 0 && !deadline.hasExpired())
            QThread::msleep(50);
        ::kill(-m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    // Also ends processes that left the group but share this test's runtime directory.
    EndProcessesOfThisTest();
}

bool BrowserProcess::running()
{
    // waitpid reaps the child when it has exited. From then on later calls fail, so running keeps
    // returning false.
    return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0;
}

QString BrowserProcess::logTail() const
{
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    // Keeps at most the last 4000 bytes, which can cut a multi-byte character at the start.
    return QString::fromUtf8(all.right(4000));
}

std::optional<QJsonObject> BrowserProcess::nextMessage(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // A complete message already in the buffer is returned without reading anything more.
        const qsizetype end = m_buffer.indexOf('\0');
        if (end >= 0) {
            // Text that is not a JSON object gives an empty object, not nullopt.
            const QJsonObject message = QJsonDocument::fromJson(m_buffer.left(end)).object();
            m_buffer.remove(0, end + 1);
            return message;
        }
        pollfd p{m_fromBrowser, POLLIN, 0};
        // A negative remaining time is clamped to 0, so poll returns at once instead of waiting
        // without limit.
        const int ready = ::poll(&p, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char chunk[65536];
        const ssize_t n = ::read(m_fromBrowser, chunk, sizeof chunk);
        // End-of-file or a read error ends the wait as a timeout would.
        if (n <= 0)
            return std::nullopt;
        m_buffer.append(chunk, n);
    }
}

std::optional<QJsonObject> BrowserProcess::call(const QString &method, const QJsonObject &params,
                                                const QString &sessionId, int timeoutMs)
{
    if (m_toBrowser < 0)
        return std::nullopt;
    // Ids increase per instance, so the reply can be matched to this command.
    const int id = m_nextId++;
    QJsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
    if (!sessionId.isEmpty())
        message.insert(QStringLiteral("sessionId"), sessionId);
    // Compact JSON followed by a NUL byte, the same framing that nextMessage splits on.
    const QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\0';
    // A partial write is treated as a failure.
    if (::write(m_toBrowser, bytes.constData(), size_t(bytes.size())) != bytes.size())
        return std::nullopt;
    const QDeadlineTimer deadline(timeoutMs);
    // Events and answers to other commands come in between; they are passed over.
    while (const auto reply = nextMessage(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
        if (reply->value(QLatin1String("id")).toInt() != id)
            continue;
        // An error reply gives nullopt, just as a timeout does.
        if (reply->contains(QLatin1String("error")))
            return std::nullopt;
        return reply->value(QLatin1String("result")).toObject();
    }
    return std::nullopt;
}

void MakeRuntimeDirectoryPrivate()
{
    // Sets mode 0700 on the runtime directory.
    QFile::setPermissions(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void EndProcessesOfThisTest()
{
    // The NUL bytes around the marker make only the whole XDG_RUNTIME_DIR entry match. The
    // environment read from /proc is wrapped in NULs too, so its first and last entries can also
    // match.
    const QByteArray marker = QByteArray(1, '\0') + "XDG_RUNTIME_DIR=" + qgetenv("XDG_RUNTIME_DIR") + '\0';
    const auto ours = [&](const QString &pid) {
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        return environment.open(QIODevice::ReadOnly) && ('\0' + environment.readAll() + '\0').contains(marker);
    };
    QList<pid_t> ended;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        // Only processes that accepted the signal are waited on, and this process is never
        // signalled.
        if (number && pid != ::getpid() && ours(entry) && ::kill(pid, SIGTERM) == 0)
            ended.append(pid);
    }
    // One 10-second deadline covers all the processes together, not each one separately.
    const QDeadlineTimer deadline(10000);
    for (pid_t pid : ended) {
        // waitpid reaps this process's own children. For any other process, alive is polled until
        // it is gone.
        while (alive(pid) && ::waitpid(pid, nullptr, WNOHANG) <= 0 && !deadline.hasExpired())
            QThread::msleep(50);
        if (alive(pid))
            ::kill(pid, SIGKILL);
    }
}

bool PollUntil(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Returns true at once if done already holds, even with a zero timeout. Each round processes
    // events for up to 50 ms and then sleeps 100 ms, so the test's timers and signals can change
    // what done sees.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(100);
    }
    return true;
}
