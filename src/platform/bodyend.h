#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// When a response body is whole. The transfer gathers what its HTTP client tells of the end of a
// body; this rule alone decides, so it stays the same whatever client does the reading.
struct BodyEnd {
    // The Content-Length value as sent; none when the answer has no such line.
    std::optional<QByteArray> announcedLength;
    bool chunked = false;
    // Chunked only: the last (empty) chunk arrived.
    bool lastChunk = false;
    // Body bytes that arrived.
    qint64 received = 0;
    // The answer ended without an error: the server closed the connection in order, or kept it.
    bool orderlyEnd = false;
};

// A body is complete only with its announced length; chunked, with its last chunk; with neither,
// when the server ended it in order. A Content-Length that is no plain number leaves the end unknown:
// never complete.
bool BodyComplete(const BodyEnd &end);

// A Content-Length value as bytes: decimal digits only (blanks around them allowed), within the
// 64-bit range; none for anything else ("1e300", "-1", "10, 10", "").
std::optional<qint64> ContentLengthValue(const QByteArray &value);
