// Measures the HTTP transfer component on loopback against a server in a child process, so that the
// CPU figures are the client's alone:
//   (a) a size probe of a 1 GiB file, and of a small file on a kept-alive connection;
//   (b) the CPU used while waiting 5 s for a server that accepts but never answers;
//   (c) a 1 GiB download read with GetChunk in 1 KiB and 64 KiB pieces.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <mutex>
#include <set>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/constants.h"
#include "core/eventwait.h"
#include "platform/httptransfer.h"

namespace {
// The size of /big.bin, and the byte total that (c) must reach for a complete download.
constexpr qint64 GiB = qint64(1) << 30;

// Serves /big.bin (1 GiB, generated), /small.jpg (10 KiB), /served (body bytes sent for /big.bin) and
// /connections (client ports seen for /small.jpg).
[[noreturn]] void runServer(int portPipe)
{
    // These are static because the handler lambdas capture nothing. The count is atomic and the
    // port set is guarded, because the server may run handlers on several threads at once.
    static std::atomic<qint64> served{0};
    static std::mutex portsMutex;
    static std::set<int> ports;
    httplib::Server server;
    server.Get("/big.bin", [](const httplib::Request &, httplib::Response &res) {
        // The provider is called repeatedly for the next piece, and each call writes at most 256
        // KiB of 'x', so the 1 GiB body is never built in memory. served grows only by what the
        // sink accepted, so it shows how much body the probes actually pulled.
        res.set_content_provider(size_t(GiB), "application/octet-stream",
                                 [](size_t, size_t length, httplib::DataSink &sink) {
                                     static const std::string block(256 * 1024, 'x');
                                     const size_t n = std::min(length, block.size());
                                     if (!sink.write(block.data(), n))
                                         return false;
                                     served += qint64(n);
                                     return true;
                                 });
    });
    server.Get("/small.jpg", [](const httplib::Request &req, httplib::Response &res) {
        {
            std::lock_guard lock(portsMutex);
            // Each connection has its own client port, so the size of this set is the number of
            // connections that carried /small.jpg requests.
            ports.insert(req.remote_port);
        }
        res.set_content(std::string(10 * 1024, 's'), "image/jpeg");
    });
    server.Get("/connections", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(portsMutex);
        res.set_content(std::to_string(ports.size()), "text/plain");
    });
    server.Get("/served", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(std::to_string(served.load()), "text/plain");
    });
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000000);
    // The server picks a free loopback port and sends it to the parent before it blocks in
    // listen_after_bind. _exit leaves the forked child without running the exit handlers it shares
    // with the parent.
    const int port = server.bind_to_any_port("127.0.0.1");
    if (write(portPipe, &port, sizeof port) != sizeof port)
        _exit(1);
    server.listen_after_bind();
    _exit(0);
}

// A socket that accepts connections (the kernel completes them) and never answers.
int silentPort(int *fd)
{
    *fd = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 from the zeroed address lets the kernel choose, and getsockname reads the chosen port
    // back. A failed bind or listen returns port 0.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(*fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 || listen(*fd, 8) != 0)
        return 0;
    getsockname(*fd, reinterpret_cast<sockaddr *>(&addr), &len);
    return ntohs(addr.sin_port);
}

// User plus system CPU time of this process alone; the server's work is done in the child.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// ru_maxrss is the peak resident size in KiB on Linux, so the difference between two readings
// shows only growth above the earlier peak.
long peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Starts a probe and waits as the scan does; returns the milliseconds it took.
double probe(HttpTransfer &transfer, const QString &address)
{
    bool completed = false;
    // Any state change marks the probe done, but the wait also needs StillExecuting to turn false,
    // bounded by the response timeout. The connection is dropped again so that repeated probes on
    // one transfer do not pile up handlers.
    const auto connection = QObject::connect(&transfer, &HttpTransfer::StateChanged, [&](int) { completed = true; });
    QElapsedTimer clock;
    clock.start();
    transfer.Execute(address, QStringLiteral("GET"), QStringLiteral("Accept: */*\r\nReferer: http://bench/\r\n\r\n"));
    WaitFor([&] { return completed && !transfer.StillExecuting(); }, Limits::ResponseWaitMs);
    QObject::disconnect(connection);
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle: with 20 values, it takes the 11th smallest.
    return values[values.size() / 2];
}

void benchProbes(QTextStream &out, const QString &base)
{
    // One probe transfer is reused for all 1020 probes, and the server's counters are read with a
    // separate download transfer.
    HttpTransfer transfer(HttpTransfer::Purpose::HeaderProbe);
    std::vector<double> big;
    for (int i = 0; i < 20; ++i)
        big.push_back(probe(transfer, base + QStringLiteral("/big.bin")));
    HttpTransfer pages(HttpTransfer::Purpose::Download);
    const double served = pages.OpenURL(base + QStringLiteral("/served")).toDouble();
    out << "(a) probe of a 1 GiB file: median " << median(big) << " ms, max "
        << *std::max_element(big.begin(), big.end()) << " ms over 20; body bytes the server sent for all 20: "
        << served / 1024 / 1024 << " MiB\n";

    std::vector<double> small;
    for (int i = 0; i < 1000; ++i)
        small.push_back(probe(transfer, base + QStringLiteral("/small.jpg")));
    // The median in milliseconds is multiplied by 1000 to print microseconds.
    out << "(a) probe of a 10 KiB file: median " << median(small) * 1000 << " us over 1000, on "
        << pages.OpenURL(base + QStringLiteral("/connections")) << " connection(s)\n";
}

void benchSilentServer(QTextStream &out)
{
    int fd = -1;
    const int port = silentPort(&fd);
    HttpTransfer transfer(HttpTransfer::Purpose::HeaderProbe);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    bool reported = false;
    QObject::connect(&transfer, &HttpTransfer::StateChanged, [&](int) { reported = true; });
    transfer.Execute(QStringLiteral("http://127.0.0.1:%1/x.jpg").arg(port));
    // No state change is expected from a server that never answers, so the wait normally runs its
    // full 5000 ms, and the CPU difference shows what idle waiting costs.
    WaitFor([&] { return reported; }, 5000);
    out << "(b) waiting " << clock.elapsed() << " ms for a silent server: CPU " << (cpuSeconds() - cpuBefore) * 1000
        << " ms" << (reported ? " (a state arrived: unexpected)" : "") << "\n";
    transfer.Cancel();
    close(fd);
}

void benchDownload(QTextStream &out, const QString &base, int chunkSize)
{
    HttpTransfer transfer(HttpTransfer::Purpose::Download);
    bool completed = false;
    QObject::connect(&transfer, &HttpTransfer::StateChanged, [&](int) { completed = true; });
    const long rssBefore = peakRssKiB();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    transfer.Execute(base + QStringLiteral("/big.bin"));
    WaitFor([&] { return completed && !transfer.StillExecuting(); }, Limits::ResponseWaitMs);
    qint64 total = 0;
    // The whole transfer is waited for first, then drained until GetChunk returns an empty piece.
    // A total short of GiB, or a failed transfer, is flagged as incomplete.
    for (QByteArray chunk = transfer.GetChunk(chunkSize); !chunk.isEmpty(); chunk = transfer.GetChunk(chunkSize))
        total += chunk.size();
    const double seconds = double(clock.elapsed()) / 1000;
    out << "(c) download of 1 GiB in " << chunkSize << "-byte chunks: " << seconds << " s ("
        << double(total) / 1024 / 1024 / seconds << " MiB/s), CPU " << cpuSeconds() - cpuBefore
        << " s, peak RSS grew by " << (peakRssKiB() - rssBefore) / 1024 << " MiB"
        << (total == GiB && !transfer.failed() ? "" : " (incomplete!)") << "\n";
}
} // namespace

int main(int argc, char **argv)
{
    // The pipe is made before fork so that the child inherits its write end. The parent blocks on
    // the read until the server has a port, so no request goes out earlier.
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return 1;
    const pid_t server = fork();
    if (server == 0)
        runServer(pipeFds[1]);
    int port = 0;
    if (read(pipeFds[0], &port, sizeof port) != sizeof port)
        return 1;

    // The Qt application exists only in the parent, after the fork.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    benchProbes(out, base);
    out.flush();
    benchSilentServer(out);
    out.flush();
    benchDownload(out, base, Limits::ChunkSize);
    out.flush();
    benchDownload(out, base, 64 * 1024);
    out.flush();

    // SIGTERM ends the server child, and waitpid reaps it.
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return 0;
}
