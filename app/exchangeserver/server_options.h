#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server_front.h"
#include "server_routes.h"
#include "server_store.h"

namespace exchange {

// What the command line asks for.
struct ServerOptions {
    enum class Action { Serve, Pending, Approve, Remove, RejectPending, Help };
    Action action = Action::Serve;
    std::string dataDir;
    std::string host = "127.0.0.1";
    int port = 8080;
    // The entries that --approve or --remove act on.
    std::vector<long long> ids;
    // The waiting entries --pending and --reject-all-pending take.
    PendingFilter filter;
    // How the server treats its clients; the notice log's path is the data directory's.
    RouteSettings routes;
    FrontLimits front;
};

// Reads the arguments after the program's name; no value, with a reason in error, for a usage error.
std::optional<ServerOptions> ParseServerOptions(int argc, char **argv, std::string &error);

std::string ServerUsage();

} // namespace exchange
