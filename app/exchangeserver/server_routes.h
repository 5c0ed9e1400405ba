#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace exchange {

class SiteStore;

// The exchange's three requests on server:
//   GET /NN/sites.dat                   the approved entries of category NN
//   GET /NN/script.php?parameter=...    a submission, kept as pending
//   GET /admin/script.php?parameter=... a notice, appended to noticeLog
// Answers are plain text; no answer repeats what a request sent.
void AddExchangeRoutes(httplib::Server &server, SiteStore &store, const std::string &noticeLog);

} // namespace exchange
