// vantrel-exchange-server: a site exchange for a group of Vantrel users, and its operator's commands.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <iostream>
#include <thread>

#include "server_entry.h"
#include "server_front.h"
#include "server_http.h"
#include "server_options.h"
#include "server_routes.h"
#include "server_store.h"

namespace {
using exchange::ServerOptions;
using exchange::SiteStore;
using exchange::TerminalText;

// Prints one tab-separated line per waiting entry, with address and description escaped by
// TerminalText.
int printPending(SiteStore &store, const exchange::PendingFilter &filter)
{
    for (const exchange::Entry &e : store.pending(filter))
        std::cout << e.id << '\t' << e.category << '\t' << TerminalText(e.site.address) << '\t'
                  << TerminalText(e.site.description) << '\n';
    return 0;
}

// Applies change to every id; an unknown id is reported and makes the status 1.
template <typename Change> int changeEach(const std::vector<long long> &ids, Change change)
{
    // Every id is tried, even after one has failed.
    int status = 0;
    for (long long id : ids) {
        if (change(id))
            continue;
        std::cerr << "vantrel-exchange-server: no such entry: " << id << '\n';
        status = 1;
    }
    return status;
}

// Room for the connections the front allows, as far as the system lets the process have it.
void raiseDescriptorLimit(int connections)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    // Asks for 64 descriptors beyond the connections, capped by the hard limit: 1000 connections
    // with a hard limit of 1024 give 1024. A failing setrlimit is ignored.
    const rlim_t wanted = rlim_t(connections) + 64;
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The ending signals are taken by one thread that stops the server, so the handlers never run
// inside a signal.
int serve(SiteStore &store, const ServerOptions &options)
{
    sigset_t ending;
    sigemptyset(&ending);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ending, s);
    // Blocked before any thread starts, so every thread inherits the mask and the signals wait for
    // sigwait instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    raiseDescriptorLimit(options.front.connections);

    exchange::ExchangeHttp http;
    http.set_keep_alive_max_count(std::size_t(options.front.requestsPerConnection));
    // Milliseconds become whole seconds, rounded down: 2500 gives 2.
    http.set_keep_alive_timeout(options.front.requestTimeoutMs / 1000);
    exchange::RouteSettings routes = options.routes;
    routes.noticeLog = options.dataDir + "/notices.log";
    exchange::AddExchangeRoutes(http, store, routes);
    exchange::HttpFront front(options.front,
                              [&http](const std::string &request, const std::string &peer, bool last, bool &keepOpen) {
                                  return http.answer(request, peer, last, keepOpen);
                              });
    std::string error;
    // The port printed below is the one listen reports.
    const int port = front.listen(options.host, options.port, error);
    if (port < 0) {
        std::cerr << "vantrel-exchange-server: cannot listen on " << options.host << ':' << options.port << ": "
                  << error << '\n';
        return 1;
    }
    std::cout << "Listening on " << options.host << ':' << port << std::endl;

    std::atomic<bool> signalled = false;
    std::thread waiter([&] {
        int received = 0;
        sigwait(&ending, &received);
        signalled = true;
        front.stop();
    });
    const bool served = front.run();
    // When run ended without a signal, the waiter still sits in sigwait. SIGTERM, blocked in that
    // thread, is taken by its sigwait and lets join return.
    if (!signalled)
        pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return served ? 0 : 1;
}

int run(const ServerOptions &options)
{
    SiteStore store(options.dataDir);
    // Operator commands end here with their own status. Only Serve reaches serve, since main has
    // already handled Help.
    switch (options.action) {
    case ServerOptions::Action::Pending:
        return printPending(store, options.filter);
    case ServerOptions::Action::RejectPending:
        std::cout << store.rejectPending(options.filter) << " waiting entries rejected\n";
        return 0;
    case ServerOptions::Action::Approve:
        return changeEach(options.ids, [&](long long id) { return store.approve(id); });
    case ServerOptions::Action::Remove:
        return changeEach(options.ids, [&](long long id) { return store.remove(id); });
    case ServerOptions::Action::Serve:
    case ServerOptions::Action::Help:
        break;
    }
    return serve(store, options);
}
} // namespace

int main(int argc, char **argv)
{
    // Whatever the server or its operator creates in the data directory is the operator's alone.
    umask(077);
    std::string error;
    const std::optional<ServerOptions> options = exchange::ParseServerOptions(argc, argv, error);
    // Bad options exit with status 2, while a run that fails exits with 1.
    if (!options) {
        std::cerr << "vantrel-exchange-server: " << error << "\n\n" << exchange::ServerUsage();
        return 2;
    }
    if (options->action == ServerOptions::Action::Help) {
        std::cout << exchange::ServerUsage();
        return 0;
    }
    try {
        return run(*options);
    } catch (const exchange::StoreBusy &) {
        std::cerr << "vantrel-exchange-server: the store is locked by another program; try again\n";
        return 1;
    } catch (const std::exception &e) {
        std::cerr << "vantrel-exchange-server: " << e.what() << '\n';
        return 1;
    }
}
