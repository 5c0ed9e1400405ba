#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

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

// A request for url with the program's user agent and protocol settings and the header lines of
// headerBlock ("Name: value\r\n" lines; lines without a colon are ignored). Redirects are left to the
// caller.
QNetworkRequest MakeRequest(const QUrl &url, const QString &headerBlock);

// "Vantrel/<version>".
QString UserAgentText();
