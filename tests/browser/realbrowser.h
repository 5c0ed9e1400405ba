#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>

// A real browser for the tests, started on the test program's private home and configuration and
// runtime directories (which everything it starts inherits): a process group of its own, its output
// in a log file, and, when asked, the DevTools protocol on a pipe (Chromium's
// "--remote-debugging-pipe": JSON messages ended by a NUL byte on file descriptors 3 and 4).
class BrowserProcess
{
public:
    // The browser's program on the search path, or the empty text.
    static QString find(const QStringList &names);

    BrowserProcess(const QString &program, const QStringList &arguments, bool devtoolsPipe);
    // Ends the browser's whole process group, and every process started under the test's private
    // runtime directory that outlives it (the host, the starter, Vantrel).
    ~BrowserProcess();
    BrowserProcess(const BrowserProcess &) = delete;
    BrowserProcess &operator=(const BrowserProcess &) = delete;

    bool running();
    // The last lines the browser wrote, for a failure's message.
    QString logTail() const;

    // One DevTools command; its "result", or nothing on an error or after timeoutMs.
    std::optional<QJsonObject> call(const QString &method, const QJsonObject &params = {},
                                    const QString &sessionId = {}, int timeoutMs = 30000);

private:
    std::optional<QJsonObject> nextMessage(int timeoutMs);

    pid_t m_pid = -1;
    int m_toBrowser = -1;
    int m_fromBrowser = -1;
    QByteArray m_buffer;
    int m_nextId = 1;
    QString m_log;
};

// The runtime directory of the test program is the user's alone, as the desktop makes it.
void MakeRuntimeDirectoryPrivate();

// Ends every process but this one whose environment names the test's private runtime directory:
// what the browsers started for the tests and left behind.
void EndProcessesOfThisTest();

// Checks done() every tenth of a second, handling events between, until it holds: for what changes
// in other processes, which sends this one no event. False after timeoutMs.
bool PollUntil(const std::function<bool()> &done, int timeoutMs);
