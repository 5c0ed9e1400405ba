/*
 * Parses the program's command line into a ServerOptions and supplies the usage text.
 * ParseServerOptions walks argv from the first argument, and take routes each option. --approve
 * and --remove go to takeIds, options without a value go to takeFlag, and named options with one
 * value go to takeValue once takesValue knows the name. Every step shares the index i and moves it
 * past any values it consumes, so the loop resumes at the next option. setAction lets a command
 * line carry one operator action, and check runs once every argument is read.
 */
#include "server_options.h"

#include <charconv>
#include <string_view>

namespace exchange {
namespace {
using Action = ServerOptions::Action;

// Succeeds only when the whole text is one number that fits T: "12x", "" and a value beyond T's
// range all fail.
template <typename T> bool readNumber(std::string_view text, T &value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// On false the target may already hold the number read, for example 0 for --connections, but any
// false reading ends the parse, so that value is never used.
bool readBounded(std::string_view text, int low, int high, int &value)
{
    return readNumber(text, value) && value >= low && value <= high;
}

// "ADDRESS:PORT", the address of an IPv6 host in brackets.
bool readListen(const std::string &text, ServerOptions &options)
{
    // Splitting at the last colon keeps an IPv6 address's own colons in the host: "[::1]:8080"
    // gives "[::1]" and "8080". A colon in first place means an empty host and is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string host = text.substr(0, colon);
    // The brackets are stripped only around something, so "[::1]" becomes "::1" while "[]" is kept
    // as it stands.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    int port = -1;
    if (!readBounded(std::string_view(text).substr(colon + 1), 0, 65535, port))
        return false;
    // The options are written only once both host and port are valid.
    options.host = host;
    options.port = port;
    return true;
}

// An age: a number of seconds, or of minutes, hours or days with "m", "h" or "d" after it.
bool readAge(std::string_view text, std::optional<long long> &seconds)
{
    long long unit = 1;
    // The last character picks the unit from "smhd": "90m" gives unit 60 and text "90", so 5400
    // seconds; with no letter the unit is 1.
    if (!text.empty() && std::string_view("smhd").find(text.back()) != std::string_view::npos) {
        // Kept in the order of the letters in "smhd", since the letter's position is the index.
        static constexpr long long units[] = {1, 60, 3600, 86400};
        unit = units[std::string_view("smhd").find(text.back())];
        text.remove_suffix(1);
    }
    long long n = 0;
    // The bound is a hundred years expressed in the chosen unit, so n * unit cannot overflow: with
    // "d", n may be at most 36500. A lone "m" leaves empty text and fails, and "-5" reads but
    // fails n < 0.
    if (!readNumber(text, n) || n < 0 || n > 100LL * 365 * 86400 / unit)
        return false;
    seconds = n * unit;
    return true;
}

bool setAction(ServerOptions &options, Action action, std::string &error)
{
    // Serve is the default, so any other action means one was already given. "--pending --approve
    // 3" fails, and so does a second "--approve", because takeIds sets the action after reading
    // its ids.
    if (options.action != Action::Serve) {
        error = "only one of --pending, --approve, --remove and --reject-all-pending at a time";
        return false;
    }
    options.action = action;
    return true;
}

// The ids after --approve or --remove: every following argument that is not an option.
bool takeIds(ServerOptions &options, const std::string &name, int argc, char **argv, int &i, std::string &error)
{
    // Arguments are consumed until one starts with '-' or argv ends, moving i to the last id
    // taken. An empty argument is taken, then fails to read as an id.
    while (i + 1 < argc && argv[i + 1][0] != '-') {
        long long id = 0;
        if (!readNumber(std::string_view(argv[++i]), id) || id <= 0) {
            error = name + " takes entries' ids";
            return false;
        }
        options.ids.push_back(id);
    }
    if (options.ids.empty()) {
        error = name + " needs an entry's id";
        return false;
    }
    // take sends only --approve and --remove here, so any name other than --approve means Remove.
    return setAction(options, name == "--approve" ? Action::Approve : Action::Remove, error);
}

// An option without a value; false when name is none.
bool takeFlag(ServerOptions &options, const std::string &name, bool &ok, std::string &error)
{
    // True means name is a flag, and ok then tells whether it could be accepted. --log-addresses
    // leaves ok as the caller set it (true) and may be repeated.
    if (name == "--pending")
        ok = setAction(options, Action::Pending, error);
    else if (name == "--reject-all-pending")
        ok = setAction(options, Action::RejectPending, error);
    else if (name == "--log-addresses")
        options.routes.keepAddresses = true;
    else
        return false;
    return true;
}

// An option with one value; false when the value is not one it takes.
bool takeValue(ServerOptions &options, const std::string &name, const std::string &value)
{
    FrontLimits &front = options.front;
    if (name == "--data") {
        options.dataDir = value;
        return !value.empty();
    }
    if (name == "--listen")
        return readListen(value, options);
    if (name == "--match") {
        options.filter.addressPattern = value;
        return !value.empty();
    }
    if (name == "--newer-than")
        return readAge(value, options.filter.newerThanSeconds);
    if (name == "--older-than")
        return readAge(value, options.filter.olderThanSeconds);
    if (name == "--submissions-per-hour")
        return readBounded(value, 1, 1000000, options.routes.submissionsPerHour);
    if (name == "--notices-per-hour")
        return readBounded(value, 1, 1000000, options.routes.noticesPerHour);
    if (name == "--connections")
        return readBounded(value, 1, 100000, front.connections);
    if (name == "--connections-per-address")
        return readBounded(value, 1, 100000, front.connectionsPerAddress);
    // Any name not matched above ends here, and only --request-timeout with 1 to 3600 seconds
    // succeeds: 3600 gives 3,600,000 ms, well within int.
    int seconds = 0;
    if (name != "--request-timeout" || !readBounded(value, 1, 3600, seconds))
        return false;
    front.requestTimeoutMs = seconds * 1000;
    return true;
}

bool takesValue(const std::string &name)
{
    // These names must match those takeValue handles. A name listed here but missing there would
    // be reported as not taking its value rather than as unknown.
    for (const char *known : {"--data", "--listen", "--match", "--newer-than", "--older-than", "--submissions-per-hour",
                              "--notices-per-hour", "--connections", "--connections-per-address", "--request-timeout"})
        if (name == known)
            return true;
    return false;
}

bool take(ServerOptions &options, int argc, char **argv, int &i, std::string &error)
{
    // The kinds are tried in a fixed order: id-taking options, then flags, then options with one
    // value.
    const std::string name = argv[i];
    if (name == "--approve" || name == "--remove")
        return takeIds(options, name, argc, argv, i, error);
    bool ok = true;
    if (takeFlag(options, name, ok, error))
        return ok;
    if (!takesValue(name)) {
        error = "unknown option " + name;
        return false;
    }
    // An option that needs a value but comes last has none.
    if (i + 1 >= argc) {
        error = name + " needs a value";
        return false;
    }
    // i now points at the value, so the error message names it.
    if (takeValue(options, name, argv[++i]))
        return true;
    error = name + " does not take " + argv[i];
    return false;
}

bool check(const ServerOptions &options, std::string &error)
{
    const PendingFilter &f = options.filter;
    // An age given as 0 still counts as a filter, because the optional holds a value.
    const bool filtered = !f.addressPattern.empty() || f.newerThanSeconds || f.olderThanSeconds;
    // Filters only make sense with an action that lists or deletes waiting entries. --data is
    // required for every action, since --help returns before check runs.
    if (filtered && options.action != Action::Pending && options.action != Action::RejectPending)
        error = "--match, --newer-than and --older-than go with --pending or --reject-all-pending";
    else if (options.dataDir.empty())
        error = "--data DIR is required";
    // Succeeds only when neither rule wrote a reason into error.
    return error.empty();
}
} // namespace

std::optional<ServerOptions> ParseServerOptions(int argc, char **argv, std::string &error)
{
    ServerOptions options;
    // Index 0 is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // --help wins only when reached before a failing argument: "--help --bogus" returns Help,
        // "--bogus --help" fails with "unknown option". Help also skips check, so it needs no
        // --data.
        if (name == "--help" || name == "-h") {
            options.action = Action::Help;
            return options;
        }
        if (!take(options, argc, argv, i, error))
            return std::nullopt;
    }
    if (!check(options, error))
        return std::nullopt;
    return options;
}

std::string ServerUsage()
{
    return "Usage: vantrel-exchange-server --data DIR [--listen ADDRESS:PORT] [SERVING OPTIONS]\n"
           "       vantrel-exchange-server --data DIR --pending [FILTER]\n"
           "       vantrel-exchange-server --data DIR --reject-all-pending [FILTER]\n"
           "       vantrel-exchange-server --data DIR --approve ID...\n"
           "       vantrel-exchange-server --data DIR --remove ID...\n"
           "\n"
           "Serves a site exchange for Vantrel from DIR (created when missing, readable by you\n"
           "alone), on 127.0.0.1:8080 unless --listen names another address (port 0: any free\n"
           "port). Submitted sites wait until the operator approves them; notices are appended\n"
           "to DIR/notices.log.\n"
           "\n"
           "  --pending             print the waiting entries, one a line: id, category, address\n"
           "                        and description, separated by tabs\n"
           "  --reject-all-pending  delete the waiting entries (those FILTER takes)\n"
           "  --approve ID...       list waiting entries from now on\n"
           "  --remove ID...        delete entries, waiting or listed\n"
           "\n"
           "FILTER takes waiting entries by their address and age (AGE: seconds, or a number\n"
           "followed by m, h or d):\n"
           "  --match PATTERN       the address matches PATTERN (* any text, ? one character;\n"
           "                        letters in either case)\n"
           "  --newer-than AGE      submitted within AGE\n"
           "  --older-than AGE      submitted more than AGE ago\n"
           "\n"
           "SERVING OPTIONS (per client address, an IPv6 client by its /64 network):\n"
           "  --submissions-per-hour N     submissions taken per hour (default 60)\n"
           "  --notices-per-hour N         notices taken per hour (default 120)\n"
           "  --connections-per-address N  connections open at once (default 16)\n"
           "  --connections N              connections open at once from everyone (default 512)\n"
           "  --request-timeout SECONDS    time to send a request and to take its answer (default 10)\n"
           "  --log-addresses              name the sending address in the notice log (by\n"
           "                               default no client address is stored anywhere)\n"
           "\n"
           "Exit status: 0 done, 1 no such entry or the data cannot be used, 2 a usage error.\n";
}

} // namespace exchange
