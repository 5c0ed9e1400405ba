/*
 * Checks that a scan whose probes keep file bodies lets the download that follows reuse them
 * instead of fetching again. scanPage serves an index page with one picture tag per path and scans
 * it. methodsFor lists the server's requests for one path. openFilesIn counts the descriptors
 * under /proc/self/fd that point into the download directory, which is how kept bodies without a
 * name become visible. The tests cover the size bound on kept bodies, their release when no
 * download follows, and the If-None-Match recheck of a kept file after a set number of minutes.
 */
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <httplib.h>
#include <mutex>

#include "download/downloaddriver.h"
#include "downloadfixture.h"
#include "scan/scandriver.h"

namespace {
// size bytes of name and a counter, each file's bytes its own.
QByteArray bodyOf(const char *name, qsizetype size)
{
    // Appends the name and a rising counter until size is reached, then cuts to size; name b and
    // size 7 give "b0 b1 b".
    QByteArray body;
    for (int n = 0; body.size() < size; ++n)
        body += name + QByteArray::number(n) + ' ';
    body.truncate(size);
    return body;
}

// A scan in the window whose probes keep the files' bodies, and the download of its list after it.
class FetchOnce : public DownloadTest
{
protected:
    void TearDown() override
    {
        // Keys only this suite writes are removed first, then the shared ones.
        for (const SettingKey *key : {&Key::Connections, &Key::KeepProbedFileMB, &Key::RecheckKeptAfterMinutes})
            key->remove();
        DownloadTest::TearDown();
    }

    // The start page holds a picture tag for each path.
    void scanPage(const QStringList &paths)
    {
        QByteArray html;
        for (const QString &path : paths)
            html += "<img src=\"" + path.toUtf8() + "\">";
        server.page(QStringLiteral("/index.htm"), html);
        view.texts[Control::txtURL] = url(QStringLiteral("/index.htm"));
        view.values[Control::scrLevel] = -1;
        ScanButtonClicked(engine);
        // An ASSERT here leaves only this helper, so the test body still runs after a wrong row
        // count.
        ASSERT_EQ(engine.found.count(), paths.size());
    }

    // Requests for path, by method.
    QStringList methodsFor(const QString &path) const
    {
        QStringList methods;
        for (const HttpFixture::Received &r : server.received())
            if (r.path == path)
                methods.append(r.method);
        return methods;
    }

    // Files of the download directory that the program holds open (kept bodies have no name there).
    int openFilesIn(const QString &dir) const
    {
        int n = 0;
        // canonicalFilePath resolves links, so the prefix matches the targets the kernel reports;
        // the trailing slash stops a sibling such as out2 from matching.
        const QString prefix = QFileInfo(dir).canonicalFilePath() + u'/';
        for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
            n += fd.symLinkTarget().startsWith(prefix);
        return n;
    }
};

TEST_F(FetchOnce, AScanAndItsDownloadAskForEachFileOnceUnlessItIsOverTheBound)
{
    // Bound of 1 MB: large.jpg at 1536 KiB is over it, and the other bodies are under it.
    Key::KeepProbedFileMB.save(1);
    const QByteArray large = bodyOf("large", 1536 * 1024);
    const struct {
        const char *path;
        QByteArray body;
        int requests;
    } files[] = {
        {"/a.jpg", "first picture", 1},
        {"/b.jpg", bodyOf("b", 200000), 1},
        {"/empty.jpg", "", 1},
        // More than the bound: the probe ends after its headers, and the download asks again.
        {"/large.jpg", large, 2},
    };
    QStringList paths;
    for (const auto &f : files) {
        server.file(QLatin1String(f.path), f.body);
        paths.append(QLatin1String(f.path));
    }
    // The same checks run with one and with four connections, each from an empty request log, list
    // and directory.
    for (const char *connections : {"1", "4"}) {
        SCOPED_TRACE(connections);
        Key::Connections.save(QLatin1String(connections));
        server.clearReceived();
        engine.found.clear();
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        scanPage(paths);
        DownloadSelected(engine);
        for (const auto &f : files) {
            SCOPED_TRACE(f.path);
            EXPECT_EQ(contents(out + QLatin1String(f.path)), f.body);
            // Waits until the server has logged the expected number of requests, so the exact
            // comparison below does not run early.
            ASSERT_TRUE(HttpFixture::waitUntil([&] { return methodsFor(QLatin1String(f.path)).size() >= f.requests; }));
            // Exactly f.requests GETs: one where the kept body served the download, two for
            // large.jpg; any HEAD or extra GET fails.
            EXPECT_EQ(methodsFor(QLatin1String(f.path)), QStringList(f.requests, QStringLiteral("GET")));
        }
        // Nothing in out may stay open once the download is done.
        EXPECT_EQ(openFilesIn(out), 0);
    }
}

TEST_F(FetchOnce, AScanWithoutDownloadLeavesNoFileInTheDownloadDirectory)
{
    server.file(QStringLiteral("/a.jpg"), "kept for a download");
    server.file(QStringLiteral("/b.jpg"), "kept as well");
    scanPage({QStringLiteral("/a.jpg"), QStringLiteral("/b.jpg")});
    // The bodies are held, under no name.
    EXPECT_EQ(openFilesIn(out), 2);
    EXPECT_EQ(filesBelow(out), QStringList());
    // The next scan, or the program's end, lets them go.
    engine.inetHeader.KeepBodies(QString(), 0, 0);
    EXPECT_EQ(openFilesIn(out), 0);
    EXPECT_EQ(filesBelow(out), QStringList());
}

TEST_F(FetchOnce, AKeptFileIsAskedAboutAgainOnlyWhenTheDownloadComesLaterThanTheSetting)
{
    // Shared with the server's handler thread, so every access takes lock.
    struct Served {
        std::mutex lock;
        QByteArray body = "version 1";
        std::string tag = "\"v1\"";
        QStringList conditions;
    } served;
    server.route(QStringLiteral("/pic.jpg"), [&served](const httplib::Request &req, httplib::Response &res) {
        const std::scoped_lock hold(served.lock);
        // Logs each request's If-None-Match, empty when absent, so the test sees whether the
        // download asked again with a condition.
        served.conditions.append(QString::fromStdString(req.get_header_value("If-None-Match")));
        res.set_header("ETag", served.tag);
        // A matching tag gets 304 and no body, so the kept copy is the one to save.
        if (req.get_header_value("If-None-Match") == served.tag) {
            res.status = 304;
            return;
        }
        res.set_content(served.body.toStdString(), "image/jpeg");
    });
    // With 10 minutes the download is within the time and sends no second request; with 0 it asks
    // again with "v1" and either gets 304 and saves version 1, or, once the server has moved to
    // v2, gets version 2.
    const struct {
        const char *minutes;
        bool changed;
        QStringList conditions;
        QByteArray saved;
    } cases[] = {
        {"10", false, {QString()}, "version 1"},
        {"0", false, {QString(), QStringLiteral("\"v1\"")}, "version 1"},
        {"0", true, {QString(), QStringLiteral("\"v1\"")}, "version 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << (c.changed ? " changed" : ""));
        Key::RecheckKeptAfterMinutes.save(QLatin1String(c.minutes));
        {
            // Each case starts the server at version 1, under the lock because the handler thread
            // reads these fields.
            const std::scoped_lock hold(served.lock);
            served.body = "version 1";
            served.tag = "\"v1\"";
            served.conditions.clear();
        }
        engine.found.clear();
        // Removes the previous case's file, so contents reads only this case's result.
        QFile::remove(out + QStringLiteral("/pic.jpg"));
        scanPage({QStringLiteral("/pic.jpg")});
        if (c.changed) {
            const std::scoped_lock hold(served.lock);
            served.body = "version 2";
            served.tag = "\"v2\"";
        }
        // The download comes later than the scan, by more than no minutes.
        QThread::msleep(5);
        DownloadSelected(engine);
        EXPECT_EQ(contents(out + QStringLiteral("/pic.jpg")), c.saved);
        // Held while reading conditions, which the handler thread writes.
        const std::scoped_lock hold(served.lock);
        EXPECT_EQ(served.conditions, c.conditions);
    }
}
} // namespace
