// Scans one address through the scan button, the way the user starts a scan, and prints what it
// found and the seconds it took. Run by scan_bench.sh against a generated site on loopback.
//   vantrel_scan_bench URL LEVEL [--no-probe] [--modern] [--true-dimensions] [--serve DIR]
// With --serve the bench serves DIR itself on the URL's port (cpp-httplib, kept-alive connections,
// no Nagle delays, byte ranges); otherwise a server must already answer at URL. Served itself, it
// also prints the body bytes its GET answers sent per picture file (the probes' reading of true
// sizes): their median and maximum over the pictures asked for.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include <httplib.h>
#include <chrono>
#include <thread>

#include "core/settingkeys.h"
#include "core/textrules.h"
#include "engine/engine.h"
#include "scan/scandriver.h"

namespace {
// The controls a scan reads: the address box and the link level; every check box unchecked.
class BenchView : public EngineView
{
public:
    BenchView(const QString &address, int level) : m_address(address), m_level(level) {}
    QString text(Control c) const override { return c == Control::txtURL ? m_address : QString(); }
    void setText(Control c, const QString &t) override
    {
        if (c == Control::txtURL)
            m_address = t;
    }
    int value(Control c) const override { return c == Control::scrLevel ? -(m_level + 1) : 0; }

private:
    QString m_address;
    int m_level;
};

struct Options {
    QString address;
    int level = 2;
    bool probe = true;
    bool modern = false;
    bool trueDimensions = false;
    QString serveDir;
};

bool parse(const QStringList &args, Options *options)
{
    if (args.size() < 3)
        return false;
    options->address = args.at(1);
    bool ok = false;
    options->level = args.at(2).toInt(&ok);
    for (qsizetype i = 3; ok && i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--no-probe"))
            options->probe = false;
        else if (args.at(i) == QLatin1String("--modern"))
            options->modern = true;
        else if (args.at(i) == QLatin1String("--true-dimensions"))
            options->trueDimensions = true;
        else if (args.at(i) == QLatin1String("--serve") && i + 1 < args.size())
            options->serveDir = args.at(++i);
        else
            ok = false;
    }
    return ok;
}

// Serves a directory on 127.0.0.1 in its own thread for as long as it lives.
class DirectoryServer
{
public:
    DirectoryServer(const QString &dir, int port)
    {
        // Answers go out at once, as a tuned web server sends them.
        m_server.set_tcp_nodelay(true);
        m_server.set_mount_point("/", dir.toStdString());
        m_server.set_logger([this](const httplib::Request &req, const httplib::Response &res) {
            if (req.method != "GET" || req.path.ends_with(".html") || req.path.ends_with(".css"))
                return;
            std::lock_guard lock(m_mutex);
            m_bodyBytes[req.path] += res.body.size();
        });
        m_server.bind_to_port("127.0.0.1", port);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DirectoryServer()
    {
        m_server.stop();
        m_thread.join();
    }

    // Body bytes of the GET answers for each picture file asked for so far.
    std::vector<size_t> pictureBodyBytes() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<size_t> bytes;
        for (const auto &[path, sent] : m_bodyBytes)
            bytes.push_back(sent);
        return bytes;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, size_t> m_bodyBytes;
    httplib::Server m_server;
    std::thread m_thread;
};
} // namespace

int main(int argc, char **argv)
{
    // Never the user's own settings.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    Options options;
    if (!parse(QCoreApplication::arguments(), &options)) {
        std::fprintf(stderr, "usage: %s URL LEVEL [--no-probe] [--modern] [--serve DIR]\n", argv[0]);
        return 2;
    }
    OverrideSettingForRun(Key::NotifyAfterScan, QStringLiteral("0"));
    OverrideSettingForRun(Key::DontFingerFiles, QLatin1String(options.probe ? "0" : "1"));
    OverrideSettingForRun(Key::ModernPages, QLatin1String(options.modern ? "1" : "0"));
    OverrideSettingForRun(Key::TrueDimensions, QLatin1String(options.trueDimensions ? "1" : "0"));
    std::unique_ptr<DirectoryServer> server;
    if (!options.serveDir.isEmpty())
        server = std::make_unique<DirectoryServer>(options.serveDir, QUrl(options.address).port());

    BenchView view(options.address, options.level);
    Engine engine(&view);
    QElapsedTimer timer;
    timer.start();
    ScanButtonClicked(engine);
    const double seconds = timer.nsecsElapsed() / 1e9;

    qint64 bytes = 0;
    int unprobed = 0;
    for (int i = 0; i < engine.found.count(); ++i) {
        const QString size = engine.found.record(i).Size;
        unprobed += size == QLatin1String("1");
        bytes += qint64(ReadNumber(size).value_or(0));
    }
    std::printf("files %d bytes %lld unprobed %d seconds %.3f", engine.found.count(), static_cast<long long>(bytes),
                unprobed, seconds);
    if (server) {
        std::vector<size_t> sent = server->pictureBodyBytes();
        std::sort(sent.begin(), sent.end());
        const size_t median = sent.empty() ? 0 : sent[sent.size() / 2];
        std::printf(" picture-get-bytes median %zu max %zu over %zu", median, sent.empty() ? 0 : sent.back(), sent.size());
    }
    std::printf("\n");
    return engine.found.count() > 0 ? 0 : 1;
}
