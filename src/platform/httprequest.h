#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// How the transfer component turns an address and a header block into a request.

// The address as a tolerant client sends it: spaces and non-ASCII characters percent-encoded, escapes
// already present kept. Anything but an http or https address gives the empty (invalid) address, so a
// page can never make the program read local files.
QUrl RequestUrl(const QString &address);
// url when it is an http or https address with a host, otherwise the empty address.
QUrl WebUrl(const QUrl &url);
// Whether a redirect from one address to another may be followed: only to a web address, and never
// from https to plain http.
bool MayRedirect(const QUrl &from, const QUrl &to);

// The header block of a request for a file found on page: any type, page as the referrer.
QString FileRequestHeaders(const QString &page);
// The header line that asks for the bytes from first to last, or to the end without last.
QString RangeHeader(qint64 first, std::optional<qint64> last = std::nullopt);
// The header lines of headerBlock ("Name: value\r\n" lines) as "Name: value"; lines without a name
// are left out.
QList<QByteArray> RequestHeaderLines(const QString &headerBlock);
// True for an address on this machine (localhost, 127.0.0.0/8, ::1), which no proxy serves.
bool IsLoopbackAddress(const QUrl &url);

// "Vantrel/<version>".
QString UserAgentText();
