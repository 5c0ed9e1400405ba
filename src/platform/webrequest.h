#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <QTimer>
#include <curl/curl.h>
#include <deque>
#include <memory>
#include <optional>

#include "platform/curlmulti.h"
#include "platform/speedlimit.h"

// What the size probes of one transfer instance may keep of the bodies they fetch: bytes per file
// and in all, and files at once, each of which holds an open file.
struct KeepBudget {
    qint64 fileBytes = 0;
    qint64 totalBytes = 0;
    int files = 0;
    qint64 usedBytes = 0;
    int usedFiles = 0;

    // Reserves room for a file of bytes; false when it is more than the budget allows.
    bool take(qint64 bytes);
    void give(qint64 bytes);
};

// One request of the transfer component on libcurl: it runs by itself once started, whether or not
// anyone waits for it yet, and keeps what the caller will ask for. What it keeps and when it is done
// depend on its mode.
class WebRequest : public CurlClient
{
    Q_OBJECT
public:
    enum class Mode {
        Page,   // the whole body is kept, up to the page cap, and decoded by the caller
        Stream, // a download: the body waits for read() in a bounded buffer
        Probe,  // a size probe: done once the headers are in; asks with HEAD where the server allows it
        Whole,  // an exchange request: the whole body is read and dropped, up to the page cap
        // A size probe that also keeps the first bytes of the body (setFirstBytes): done once they
        // are in, the body has ended or an error status came; the rest is dropped.
        FirstBytes,
    };

    // What the caller learns of the request; it stays when the request is gone.
    struct Outcome {
        int status = 0;
        // The status line and header lines of the final answer, each ended by "\r\n".
        QString headerText;
        // Why it failed without an error status of its own.
        QString error;
        bool failed = false;
        // A failure that asking again may cure: the connection refused or reset, nothing or too
        // little arriving in time, or a body cut off before its end.
        bool transient = false;
    };

    WebRequest(Mode mode, const QString &address, const QString &headerBlock, QObject *parent = nullptr);
    ~WebRequest() override;
    // A body that nobody reads yet goes into a temporary file in directory instead of waiting in
    // memory (Stream); call before begin().
    void spillInto(const QString &directory);
    // Someone reads the body now: what arrives from here on waits in memory, after what the
    // temporary file holds.
    void stopSpilling() { m_spilling = false; }
    // How many bytes of the body a FirstBytes request keeps; call before begin().
    void setFirstBytes(qint64 bytes) { m_firstBytes = bytes; }
    // A Probe that keeps the body of a whole file within budget: it asks with GET, and an answer of
    // 200 whose length the budget allows goes on as a download (Stream) whose body waits in a
    // temporary file in directory. Call before begin().
    void keepBodyInto(const QString &directory, std::shared_ptr<KeepBudget> budget);
    // True once the probe keeps its body.
    bool keepsBody() const { return m_keptBytes >= 0; }
    // Sends the request; one that cannot be sent fails at once.
    void begin();

    Mode mode() const { return m_mode; }
    const QString &address() const { return m_address; }
    // The header block the request was made with.
    const QString &headers() const { return m_headerBlock; }
    // True while the caller has to wait: until the headers are in (Stream, Probe) or the end (Page, Whole).
    bool waiting() const { return m_waiting; }
    bool ended() const { return m_ended; }
    const Outcome &outcome() const { return m_outcome; }
    // The Content-Type of the final answer.
    QByteArray contentType() const { return m_contentType; }

    // A page's body, or the first bytes of a FirstBytes request; empty for other modes.
    QByteArray takePage() { return std::exchange(m_page, {}); }
    const QByteArray &page() const { return m_page; }
    // Body bytes waiting to be read (Stream).
    qint64 available() const { return m_spilled - m_spillRead + m_buffered; }
    // Bytes of a page's body held so far.
    qint64 pageBytes() const { return m_page.size(); }
    // Every state reported so far, in order: one who takes the request over hears them again.
    const QList<int> &states() const { return m_states; }
    // At most size of the waiting bytes (Stream), none of them copied when size takes the
    // blocks as they arrived.
    QByteArray read(qint64 size);
    // The caller gives the request up: a small rest of a probe's body may still be read and dropped,
    // so its connection serves the next request; the request deletes itself then.
    void abandon();

signals:
    // TransferState::ResponseCompleted once the final answer's headers are in; TransferState::Error
    // once the request has failed for good (never for pages).
    void stateChanged(int state);

protected:
    void transferDone(CURLcode result) override;
    void progressed() override;

private:
    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onBody(char *data, size_t size, size_t count, void *self);
    static int onSend(void *self, char *, char *, int, int);
    void startClocks();
    size_t takeHeaderLine(const QByteArray &line);
    size_t takeBody(const char *data, size_t size);
    void configure(bool head);
    void start();
    // False when the request goes on as another (a HEAD probe asked again with GET) or failed.
    bool finalHeaders();
    void askWithGet(bool headUnusable);
    bool retriesOnFreshConnection(CURLcode result);
    void fail(const QString &why, bool transient = false);
    void takeFirstBytes(const char *data, size_t size);
    void startKeeping(int status, std::optional<qint64> length);
    void firstBytesIn();
    void report(int state);
    bool spill(const char *data, size_t size);
    QByteArray readSpill(qint64 size);
    QString spillError(const char *verb, int code) const;
    void stop();
    void checkIdle();
    void checkSpeed();
    bool bodyComplete() const;
    QString networkError(CURLcode result) const;

    Mode m_mode;
    QString m_address;
    QString m_headerBlock;
    CURL *m_easy = nullptr;
    curl_slist *m_headers = nullptr;
    bool m_running = false;
    bool m_head = false;
    bool m_retried = false;
    bool m_waiting = true;
    bool m_ended = false;
    bool m_headersIn = false;
    bool m_headersReported = false;
    bool m_paused = false;
    // The probe's answer is in; the rest of its body is dropped.
    bool m_dropBody = false;
    Outcome m_outcome;
    QList<QByteArray> m_headerLines;
    QByteArray m_contentType;
    QByteArray m_page;
    qint64 m_bodyBytes = 0;
    qint64 m_firstBytes = 0;
    std::deque<QByteArray> m_blocks;
    qint64 m_frontOffset = 0;
    qint64 m_buffered = 0;
    std::unique_ptr<QTemporaryFile> m_spill;
    bool m_spilling = false;
    qint64 m_spilled = 0;
    qint64 m_spillRead = 0;
    QString m_keepDirectory;
    std::shared_ptr<KeepBudget> m_keepBudget;
    // The length of the body kept; -1 while none is.
    qint64 m_keptBytes = -1;
    QList<int> m_states;
    QTimer m_idleTimer;
    qint64 m_lastActivity = 0;
    QTimer m_speedTimer;
    SpeedLimit m_speed;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};
