#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace exchange {

class SiteStore;

// How the exchange treats its clients.
struct RouteSettings {
    std::string noticeLog;
    // Whether the notice log names the client that sent a notice.
    bool keepAddresses = false;
    // Per client address; a group of friends never comes near these.
    int submissionsPerHour = 60;
    int noticesPerHour = 120;
};

// The exchange's three requests on server:
//   GET /NN/sites.dat                   the approved entries of category NN
//   GET /NN/script.php?parameter=...    a submission, kept as pending
//   GET /admin/script.php?parameter=... a notice, appended to the notice log
// Answers are plain text; no answer repeats what a request sent, and none carries the text of an
// error. A client over its hourly share gets 429, a store that stays locked 503, both with
// Retry-After.
void AddExchangeRoutes(httplib::Server &server, SiteStore &store, const RouteSettings &settings);

} // namespace exchange
