#pragma once

#include <optional>
#include <string>

namespace exchange {

// What the command line asks for.
struct ServerOptions {
    enum class Action { Serve, Pending, Approve, Remove, Help };
    Action action = Action::Serve;
    std::string dataDir;
    std::string host = "127.0.0.1";
    int port = 8080;
    // The entry that --approve or --remove acts on.
    long long id = 0;
};

// Reads the arguments after the program's name; no value, with a reason in error, for a usage error.
std::optional<ServerOptions> ParseServerOptions(int argc, char **argv, std::string &error);

std::string ServerUsage();

} // namespace exchange
