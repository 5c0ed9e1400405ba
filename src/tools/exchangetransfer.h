#pragma once

#include <QString>

class HttpTransfer;

// The site exchange's requests on its own transfer instance (inetExchange). Each ends after
// Limits::ResponseWaitMs at the latest, so a silent server cannot hold the window for ever; a Cancel
// on the instance ends it at once.

// The whole answer as text; the empty text on a failure, a time-out or a Cancel.
QString FetchExchangeText(HttpTransfer &inet, const QString &address);
// Sends a request and waits for its end; true when the server took it (a status of 2xx), false when
// it refused it, the request failed or found no answer in time.
bool SendExchangeRequest(HttpTransfer &inet, const QString &address);
