#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class Engine;
class HttpTransfer;

// The retries of one file's transfer (setting Retries). A connection refused or reset, a time-out,
// a body cut off and the answers 408, 429, 500, 502, 503 and 504 are asked again, after a delay that
// doubles from Limits::RetryFirstDelayMs (with jitter) or after the server's Retry-After, which may
// ask for at most MaxRetryAfterMs. The wait holds no connection. Each retry is a line in the log
// and a notice to the front end.
class Retries
{
public:
    Retries(Engine &engine, const QString &address, int count);

    // Whether a failed attempt is worth asking again: timedOut (no answer came in time), a failure
    // of the network that may pass, or one of the answers above.
    static bool worth(const HttpTransfer &dl, bool timedOut);
    bool left() const { return m_used < m_count; }
    // Whether the answer that has arrived is one to ask again while retries are left.
    bool retriesAnswer(const HttpTransfer &dl) const;

    enum class Next { Retry, GiveUp, Stopped };
    // After a failed attempt worth asking again: waits for the next one and says so, or gives up
    // when no retry is left or the server asks for too long a wait; Stopped when the run was stopped
    // meanwhile. resumeAt: the byte the next attempt asks from.
    Next after(const HttpTransfer &dl, const QString &reason, qint64 resumeAt = 0);

private:
    qint64 delayMs(const HttpTransfer &dl) const;

    Engine &m_engine;
    QString m_address;
    int m_count;
    int m_used = 0;
};

inline constexpr qint64 MaxRetryAfterMs = 120000;

// What the first answer to a file offers for resuming its body once it is cut off: ranges in bytes
// and a validator that tells whether the file is still the same (a strong ETag, else Last-Modified).
struct ResumePoint {
    QByteArray validator;
    // The whole file's length, when the answer gave it.
    std::optional<qint64> length;

    bool possible() const { return !validator.isEmpty(); }
};
// None when the answer (its status line and header lines) offers no resuming.
ResumePoint ResumePointOf(const QString &header);
// The header lines that ask for the rest of the file from byte held on, if it is still the same.
QString ResumeHeaders(const ResumePoint &point, qint64 held);
// True when the answer to that request is the rest of the file from byte held on.
bool ContinuesAt(const QString &header, const ResumePoint &point, qint64 held);
