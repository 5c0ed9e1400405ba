#include "server_options.h"

#include <charconv>
#include <string_view>

namespace exchange {
namespace {
template <typename T> bool readNumber(std::string_view text, T &value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "ADDRESS:PORT", the address of an IPv6 host in brackets.
bool readListen(const std::string &text, ServerOptions &options)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    int port = -1;
    if (!readNumber(std::string_view(text).substr(colon + 1), port) || port < 0 || port > 65535)
        return false;
    options.host = host;
    options.port = port;
    return true;
}

bool setAction(ServerOptions &options, ServerOptions::Action action, std::string &error)
{
    if (options.action != ServerOptions::Action::Serve) {
        error = "only one of --pending, --approve and --remove at a time";
        return false;
    }
    options.action = action;
    return true;
}

// Takes one option and its value; false with a reason on a usage error.
bool take(ServerOptions &options, const std::string &name, const char *value, std::string &error)
{
    using Action = ServerOptions::Action;
    if (name == "--pending")
        return setAction(options, Action::Pending, error);
    if (!value) {
        error = name + " needs a value";
        return false;
    }
    if (name == "--data") {
        options.dataDir = value;
        return true;
    }
    if (name == "--listen") {
        if (readListen(value, options))
            return true;
        error = "--listen needs ADDRESS:PORT";
        return false;
    }
    if (name == "--approve" || name == "--remove") {
        if (!readNumber(std::string_view(value), options.id) || options.id <= 0) {
            error = name + " needs an entry's id";
            return false;
        }
        return setAction(options, name == "--approve" ? Action::Approve : Action::Remove, error);
    }
    error = "unknown option " + name;
    return false;
}

bool takesValue(const std::string &name)
{
    return name == "--data" || name == "--listen" || name == "--approve" || name == "--remove";
}
} // namespace

std::optional<ServerOptions> ParseServerOptions(int argc, char **argv, std::string &error)
{
    ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            options.action = ServerOptions::Action::Help;
            return options;
        }
        const char *value = takesValue(name) && i + 1 < argc ? argv[++i] : nullptr;
        if (!take(options, name, value, error))
            return std::nullopt;
    }
    if (options.dataDir.empty()) {
        error = "--data DIR is required";
        return std::nullopt;
    }
    return options;
}

std::string ServerUsage()
{
    return "Usage: vantrel-exchange-server --data DIR [--listen ADDRESS:PORT]\n"
           "       vantrel-exchange-server --data DIR --pending\n"
           "       vantrel-exchange-server --data DIR --approve ID\n"
           "       vantrel-exchange-server --data DIR --remove ID\n"
           "\n"
           "Serves a site exchange for Vantrel from DIR (created when missing), on 127.0.0.1:8080\n"
           "unless --listen names another address (port 0: any free port). Submitted sites wait\n"
           "until the operator approves them; notices are appended to DIR/notices.log.\n"
           "\n"
           "  --pending     print the waiting entries, one a line: id, category, address and\n"
           "                description, separated by tabs\n"
           "  --approve ID  list a waiting entry from now on\n"
           "  --remove ID   delete an entry, waiting or listed\n"
           "\n"
           "Exit status: 0 done, 1 no such entry or the data cannot be used, 2 a usage error.\n";
}

} // namespace exchange
