#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <thread>

#include "core/settingkeys.h"
#include "engine/engine.h"
#include "programfixture.h"
#include "support/httpfixture.h"
#include "ui/mainwindow.h"

namespace {
// Quitting while a scan or a download runs: the process ends at once, with no further request,
// file or message.
class QuitCommand : public ProgramFixture
{
protected:
    // Chooses Beenden from the menu, as soon as condition holds, from the event loop the running
    // operation yields to.
    void quitWhen(std::function<bool()> condition)
    {
        QObject::connect(&watch, &QTimer::timeout, [this, condition] {
            if (!condition())
                return;
            watch.stop();
            requestsAtQuit = requests.load();
            child<QAction>(QStringLiteral("ml_quit"))->trigger();
        });
        watch.start(5);
    }

    // Counts every request as it arrives, before it is answered.
    void countedRoute(const QString &path, HttpFixture::Handler handler)
    {
        server.route(path, [this, handler](const httplib::Request &req, httplib::Response &res) {
            ++requests;
            handler(req, res);
        });
    }

    // What happens after the end: nothing must come of it.
    void expectNothingAfterTheEnd()
    {
        QTest::qWait(300);
        EXPECT_EQ(processEnds, 1);
        EXPECT_EQ(requests.load(), requestsAtQuit);
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_FALSE(program->engine().scan.IsScanning);
        EXPECT_FALSE(program->engine().flags.IsDownloading);
        EXPECT_FALSE(window().isVisible());
        // The program's connections go before the server stops, which would wait for them.
        program.reset();
    }

    HttpFixture server;
    QTimer watch;
    std::atomic<int> requests{0};
    int requestsAtQuit = -1;
    int ticks = 0;
};

TEST_F(QuitCommand, QuittingDuringAScanEndsItWithoutAnotherRequestOrTheEndNotice)
{
    // A start page that links to many pages, each answered after a while.
    QByteArray startPage;
    for (int i = 0; i < 30; ++i) {
        const QString page = QStringLiteral("/p%1.htm").arg(i);
        startPage += "<a href=\"" + page.toUtf8() + "\">x</a>";
        countedRoute(page, [](const httplib::Request &, httplib::Response &res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            res.set_content("<p>nothing</p>", "text/html");
        });
    }
    countedRoute(QStringLiteral("/index.htm"), [startPage](const httplib::Request &, httplib::Response &res) {
        res.set_content(startPage.toStdString(), "text/html");
    });
    Key::NotifyAfterScan.save(1);
    ASSERT_TRUE(start());
    child<QLineEdit>(QStringLiteral("txtURL"))->setText(server.url(QStringLiteral("/index.htm")));
    quitWhen([this] { return requests >= 5; });
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdScan")), Qt::LeftButton);

    EXPECT_GE(requestsAtQuit, 5);
    EXPECT_LT(requestsAtQuit, 31);
    expectNothingAfterTheEnd();
}

TEST_F(QuitCommand, QuittingDuringADownloadLeavesNoFileAndFetchesNoFurtherOne)
{
    // The first file sends a few bytes of its announced length and then nothing.
    server.stall(QStringLiteral("/a.jpg"), 100000);
    countedRoute(QStringLiteral("/b.jpg"),
                 [](const httplib::Request &, httplib::Response &res) { res.set_content("b", "image/jpeg"); });
    Key::Notify.save(1);
    ASSERT_TRUE(start());
    QTemporaryDir out;
    Engine &engine = program->engine();
    engine.OutputDir = out.path();
    for (const char *path : {"/a.jpg", "/b.jpg"}) {
        const QString address = server.url(QLatin1String(path));
        engine.found.appendRow(FoundFile{address, server.url(QStringLiteral("/")), QStringLiteral("100000"), {}, {}},
                               address, true);
    }
    auto *grab = child<QPushButton>(QStringLiteral("cmdGrab"));
    grab->setEnabled(true);
    // Once the body has begun, the file is in transfer.
    quitWhen([this] { return server.bytesServed(QStringLiteral("/a.jpg")) > 0 && ++ticks > 20; });
    QTest::mouseClick(grab, Qt::LeftButton);

    EXPECT_EQ(requestsAtQuit, 0);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    expectNothingAfterTheEnd();
}
} // namespace
