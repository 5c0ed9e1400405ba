// vantrel-exchange-server: a site exchange for a group of Vantrel users, and its operator's commands.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <iostream>
#include <thread>

#include "server_options.h"
#include "server_routes.h"
#include "server_store.h"

namespace {
using exchange::ServerOptions;
using exchange::SiteStore;

int printPending(SiteStore &store)
{
    for (const exchange::Entry &e : store.pending())
        std::cout << e.id << '\t' << e.category << '\t' << e.site.address << '\t' << e.site.description << '\n';
    return 0;
}

int reportChange(bool changed, long long id)
{
    if (changed)
        return 0;
    std::cerr << "vantrel-exchange-server: no such entry: " << id << '\n';
    return 1;
}

// The ending signals are taken by one thread that stops the server, so the handlers never run
// inside a signal.
int serve(SiteStore &store, const ServerOptions &options)
{
    sigset_t ending;
    sigemptyset(&ending);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ending, s);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    httplib::Server server;
    exchange::AddExchangeRoutes(server, store, options.dataDir + "/notices.log");
    const int port = options.port == 0 ? server.bind_to_any_port(options.host)
                                       : (server.bind_to_port(options.host, options.port) ? options.port : -1);
    if (port <= 0) {
        std::cerr << "vantrel-exchange-server: cannot listen on " << options.host << ':' << options.port << '\n';
        return 1;
    }
    std::cout << "Listening on " << options.host << ':' << port << std::endl;

    std::atomic<bool> signalled = false;
    std::thread waiter([&] {
        int received = 0;
        sigwait(&ending, &received);
        signalled = true;
        server.stop();
    });
    const bool listened = server.listen_after_bind();
    if (!signalled)
        pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return listened || signalled ? 0 : 1;
}

int run(const ServerOptions &options)
{
    SiteStore store(options.dataDir);
    switch (options.action) {
    case ServerOptions::Action::Pending:
        return printPending(store);
    case ServerOptions::Action::Approve:
        return reportChange(store.approve(options.id), options.id);
    case ServerOptions::Action::Remove:
        return reportChange(store.remove(options.id), options.id);
    case ServerOptions::Action::Serve:
    case ServerOptions::Action::Help:
        break;
    }
    return serve(store, options);
}
} // namespace

int main(int argc, char **argv)
{
    std::string error;
    const std::optional<ServerOptions> options = exchange::ParseServerOptions(argc, argv, error);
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
    } catch (const std::exception &e) {
        std::cerr << "vantrel-exchange-server: " << e.what() << '\n';
        return 1;
    }
}
