/*
 * Decides whether and when a failed transfer is asked again, and checks that a resumed answer
 * continues the same file. A Retries object counts the retries used for one address. after()
 * computes the delay, logs it, tells the view and waits, then returns Retry, GiveUp or Stopped.
 * ResumePointOf takes the validator and length from the first answer, ResumeHeaders builds the
 * Range and If-Range lines from them, and ContinuesAt checks the answer to those lines.
 */
#include "download/retries.h"

#include <QDateTime>
#include <QRandomGenerator>

#include "core/constants.h"
#include "core/eventwait.h"
#include "engine/engine.h"
#include "engine/logfile.h"
#include "platform/bodyend.h"
#include "platform/httprequest.h"
#include "platform/httpresponse.h"

namespace {
bool retriedStatus(int status)
{
    for (int retried : {408, 429, 500, 502, 503, 504})
        if (status == retried)
            return true;
    return false;
}

std::optional<qint64> retryAfterMs(const HttpTransfer &dl)
{
    const QByteArray value = ResponseHead::fromText(dl.GetHeader()).value("Retry-After");
    // Retry-After may be given as a date, so it is measured from the current UTC time.
    return value.isEmpty() ? std::nullopt : RetryAfterMs(value, QDateTime::currentDateTimeUtc());
}

QString seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000, 'f', 1);
}
} // namespace

Retries::Retries(Engine &engine, const QString &address, int count)
    : m_engine(engine), m_address(address), m_count(count)
{}

bool Retries::retriesAnswer(const HttpTransfer &dl) const
{
    // Only the status is looked at here; network failures and time-outs count in worth.
    return m_used < m_count && retriedStatus(dl.statusCode());
}

// The server's wish first; otherwise 1, 2, 4 ... times the first delay, each up to half again as
// long, so that clients cut off together do not come back together.
qint64 Retries::delayMs(const HttpTransfer &dl) const
{
    // A Retry-After counts only together with a retried status; with any other status the backoff
    // applies.
    if (const std::optional<qint64> asked = retryAfterMs(dl); asked && retriedStatus(dl.statusCode()))
        return *asked;
    // Capping the shift at 20 keeps it from overflowing. bounded(0.5) lies in [0, 0.5), so a step
    // of 1000 ms waits 1000 to 1499 ms.
    const qint64 step = std::min<qint64>(qint64(Limits::RetryFirstDelayMs) << std::min(m_used, 20), MaxRetryAfterMs);
    return step + qint64(QRandomGenerator::global()->bounded(0.5) * double(step));
}

bool Retries::worth(const HttpTransfer &dl, bool timedOut)
{
    return timedOut || dl.transientFailure() || retriedStatus(dl.statusCode());
}

Retries::Next Retries::after(const HttpTransfer &dl, const QString &reason, qint64 resumeAt)
{
    if (m_used >= m_count)
        return Next::GiveUp;
    const qint64 delay = delayMs(dl);
    // This return comes before the count goes up, so the retry is not used.
    if (delay > MaxRetryAfterMs)
        return Next::GiveUp;
    // Counting first makes the log read "retry 1 of 3" for the first retry.
    ++m_used;
    QString what = QStringLiteral("retry %1 of %2 in %3 s: %4").arg(m_used).arg(m_count).arg(seconds(delay), reason);
    if (resumeAt > 0)
        what += QStringLiteral(", resuming at byte %1").arg(resumeAt);
    WriteLogLine(m_engine, QLatin1String(" - Retrying ") + m_address + QLatin1String(" (") + what + u')');
    m_engine.view().retrying(m_address, what);
    const ProgramFlags &flags = m_engine.flags;
    // The wait ends early when a stop clears IsDownloading, and the result then reads Stopped.
    WaitFor([&] { return !flags.IsDownloading; }, int(delay));
    return flags.IsDownloading ? Next::Retry : Next::Stopped;
}

ResumePoint ResumePointOf(const QString &header)
{
    const ResponseHead head = ResponseHead::fromText(header);
    // Only a 200 answer with Accept-Ranges "bytes" can be resumed.
    if (head.status() != 200 || head.value("Accept-Ranges").toLower() != "bytes")
        return {};
    // A weak ETag never matches a range request's If-Range.
    const QByteArray etag = head.value("ETag");
    // With no strong ETag and no Last-Modified the validator is empty, and possible() is false.
    ResumePoint point{!etag.isEmpty() && !etag.startsWith("W/") ? etag : head.value("Last-Modified"), std::nullopt};
    point.length = ContentLengthValue(head.value("Content-Length"));
    return point;
}

QString ResumeHeaders(const ResumePoint &point, qint64 held)
{
    // If the file has changed, If-Range makes the server send it whole with a 200, which
    // ContinuesAt rejects.
    return RangeHeader(held) + QLatin1String("If-Range: ") + QString::fromLatin1(point.validator) +
           QLatin1String("\r\n");
}

bool ContinuesAt(const QString &header, const ResumePoint &point, qint64 held)
{
    const ResponseHead head = ResponseHead::fromText(header);
    const std::optional<ContentRange> range = ContentRangeValue(head.value("Content-Range"));
    // Example: length 1000 and held 400 need "Content-Range: bytes 400-999/1000".
    if (head.status() != 206 || !range || range->first != held)
        return false;
    // The rest of the same file: to its end, and of the length the first answer gave.
    return !point.length || (range->complete == point.length && range->last == *point.length - 1);
}
