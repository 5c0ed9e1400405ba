#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QNetworkReply;

// Reading a response the way the program's callers expect it.

// The HTTP status code of the response, 0 when none has arrived.
int HttpStatus(const QNetworkReply &reply);

// Where a redirect response points, resolved against the address it answered; the empty address for
// any other response.
QUrl RedirectTarget(const QNetworkReply &reply);

// The status line ("HTTP/1.1 200 OK") and every header line as the server named it, each line ended
// by "\r\n".
QString ResponseHeaderText(const QNetworkReply &reply);

// A page body as text: by the charset of contentType when it names one this system knows, otherwise
// UTF-8, or Windows-1252 when the bytes are not valid UTF-8.
QString DecodePage(const QByteArray &body, const QByteArray &contentType);
