/*
 * Checks DownloadSelected, which downloads the selected rows of engine.found from the test's local
 * HTTP server into the output directory and then runs its end actions. DownloadTest provides
 * server, engine, the recording HookedView view, the scripted messages and helpers such as addRow,
 * filesBelow and contents. Settings are read from the Key objects during each run, so every case
 * saves its settings before calling. The tests cover name collisions, per-site directories, list
 * clearing, wizard runs, the end question and quitting, a stop during a transfer, and a missing
 * download directory.
 */
#include <QTimer>
#include <atomic>
#include <httplib.h>

#include "download/downloaddriver.h"
#include "downloadfixture.h"

namespace {
class DownloadDriver : public DownloadTest
{
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        // Notify is off by default here; the tests that expect the end question save 1 themselves.
        Key::Notify.save(0);
    }

    // Serves path with "v1", "v2", ... on its successive requests.
    void serveVersions(const QString &path)
    {
        // versions is atomic because the handler may run on the server's thread rather than the
        // test's.
        server.route(path, [this](const httplib::Request &, httplib::Response &res) {
            res.set_content("v" + std::to_string(++versions), "image/gif");
        });
    }

    // One run over a single selected row of path.
    void downloadOnce(const QString &path)
    {
        // The list is cleared so each run downloads exactly the one row added here.
        engine.found.clear();
        addRow(path);
        DownloadSelected(engine);
    }

    std::atomic<int> versions{0};
};

// With the default SameName, the expected files follow this rule: when the plain name is taken and
// no "(001)" exists, the old file moves to "(001)" and the new one takes "(002)"; otherwise the
// new file takes the next free number. Run 1 saves pic.gif=v1, run 2 moves v1 to (001) and saves
// (002)=v2, and run 3 finds the plain name free and saves pic.gif=v3.
TEST_F(DownloadDriver, RepeatedDownloadsOfOneNameAreNumberedInTheirOrder)
{
    serveVersions(QStringLiteral("/pic.gif"));
    for (int i = 0; i < 3; ++i)
        downloadOnce(QStringLiteral("/pic.gif"));
    EXPECT_EQ(filesBelow(out), (QStringList{QStringLiteral("pic (001).gif"), QStringLiteral("pic (002).gif"),
                                            QStringLiteral("pic.gif")}));
    EXPECT_EQ(contents(out + QStringLiteral("/pic (001).gif")), "v1");
    EXPECT_EQ(contents(out + QStringLiteral("/pic (002).gif")), "v2");
    EXPECT_EQ(contents(out + QStringLiteral("/pic.gif")), "v3");

    // Now (001) exists, so the fourth version goes to (003) and pic.gif keeps v3.
    downloadOnce(QStringLiteral("/pic.gif"));
    EXPECT_EQ(filesBelow(out).size(), 4);
    EXPECT_EQ(contents(out + QStringLiteral("/pic (003).gif")), "v4");
    EXPECT_EQ(contents(out + QStringLiteral("/pic.gif")), "v3");
}

TEST_F(DownloadDriver, SameNameDecidesAboutAnExistingFile)
{
    struct Case {
        const char *sameName;
        bool wizard;
        const char *path;
        const char *existing;
        // The directory's files afterwards, separated by "|".
        const char *files;
        const char *downloaded;
    };
    // SameName "0" overwrites and leaves exactly "new", with no tail from the longer old file. "1"
    // numbers as in the previous test. In the other rows nothing is downloaded and the label reads
    // "0/1".
    const Case cases[] = {
        // Overwriting a longer file leaves exactly the new bytes.
        {"0", false, "/pic.gif", "pic.gif", "pic.gif", "pic.gif"},
        {"1", false, "/pic.gif", "pic.gif", "pic (001).gif|pic (002).gif", "pic (002).gif"},
        {"2", false, "/foto.bild", "foto.bild.jpeg", "foto.bild.jpeg", nullptr},
        // A name without "." cannot be numbered.
        {"1", false, "/noext", "noext", "noext", nullptr},
        // The wizard always numbers.
        {"2", true, "/pic.gif", "pic.gif", "pic (001).gif|pic (002).gif", "pic (002).gif"},
    };
    // The loaded-files label keeps its count after the run.
    Key::ResetBar.save(0);
    server.file(QStringLiteral("/pic.gif"), "new", "image/gif");
    server.file(QStringLiteral("/foto.bild"), "new");
    server.file(QStringLiteral("/noext"), "new");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sameName) + c.path);
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        Key::SameName.save(QString::fromUtf8(c.sameName));
        engine.scan.WizardActive = c.wizard;
        // A wizard run saves into a per-host directory named without the port's colon, so port
        // 8080 gives "127.0.0.18080".
        const QString dir = c.wizard ? out + QStringLiteral("/127.0.0.1") + QString::number(server.port()) : out;
        QDir().mkpath(dir);
        write(dir + u'/' + QString::fromUtf8(c.existing), "old and longer");

        downloadOnce(QString::fromUtf8(c.path));
        const QStringList files = QString::fromUtf8(c.files).split(u'|');
        EXPECT_EQ(filesBelow(dir), files);
        if (c.downloaded) {
            EXPECT_EQ(contents(dir + u'/' + QString::fromUtf8(c.downloaded)), "new");
        }
        // The file that was there keeps its bytes, under its own name or moved to number 1.
        if (QString::fromUtf8(c.downloaded) != QString::fromUtf8(c.existing)) {
            EXPECT_EQ(contents(dir + u'/' + files.first()), "old and longer");
        }
        // The end of a wizard run resets the label whatever ResetBar says.
        if (!c.wizard) {
            EXPECT_EQ(view.texts.value(Control::lblDownloadedPics),
                      c.downloaded ? QStringLiteral("1/1") : QStringLiteral("0/1"));
        }
    }
    engine.scan.WizardActive = false;
}

// CreateNewDir puts files in the host directory. Adding CreateNewSubDir also keeps the address's
// directories d1/d2. The third run collides there, so the first copy moves to (001) and the new
// one becomes (002).
TEST_F(DownloadDriver, PerSiteDirectoriesDropThePortColonAndKeepTheAddressDirectories)
{
    server.file(QStringLiteral("/d1/d2/a.gif"), "new", "image/gif");
    const QString host = QStringLiteral("127.0.0.1") + QString::number(server.port());
    Key::CreateNewDir.save(1);
    downloadOnce(QStringLiteral("/d1/d2/a.gif"));
    Key::CreateNewSubDir.save(1);
    downloadOnce(QStringLiteral("/d1/d2/a.gif"));
    // The collision test looks in the same directory as the saving.
    downloadOnce(QStringLiteral("/d1/d2/a.gif"));

    EXPECT_EQ(filesBelow(out),
              (QStringList{host + QStringLiteral("/a.gif"), host + QStringLiteral("/d1/d2/a (001).gif"),
                           host + QStringLiteral("/d1/d2/a (002).gif")}));
    const QString address = url(QStringLiteral("/d1/d2/a.gif"));
    EXPECT_EQ(logMessages(), (QStringList{
                                 QStringLiteral(" - Saving ") + address + QStringLiteral(" as ") + out + u'/' + host +
                                     QStringLiteral("/a.gif"),
                                 QStringLiteral(" - Saving ") + address + QStringLiteral(" as ") + out + u'/' + host +
                                     QStringLiteral("/d1/d2//a.gif"),
                                 QStringLiteral(" - Saving ") + address + QStringLiteral(" as ") + out + u'/' + host +
                                     QStringLiteral("/d1/d2//a (002).gif"),
                             }));
}

// Each ".." segment of the address becomes "_" in the saved path, so the file ends up at
// out/host/a/_/_/x.gif rather than above out.
TEST_F(DownloadDriver, ANameWithParentSegmentsStaysInsideTheDownloadDirectory)
{
    // The server answers the address as given and as the client may normalise it.
    for (const char *path : {"/x.gif", "/a/../../x.gif", "/a/x.gif"})
        server.file(QString::fromUtf8(path), "new", "image/gif");
    Key::CreateNewDir.save(1);
    Key::CreateNewSubDir.save(1);
    engine.found.clear();
    const FoundFile file{QStringLiteral("http://127.0.0.1:%1/a/../../x.gif").arg(server.port()),
                         url(QStringLiteral("/")), QStringLiteral("3"), QString(), QString()};
    engine.found.appendRow(file, file.Address, true);
    DownloadSelected(engine);

    const QString host = QStringLiteral("127.0.0.1") + QString::number(server.port());
    EXPECT_EQ(filesBelow(root.path()), QStringList{QStringLiteral("out/") + host + QStringLiteral("/a/_/_/x.gif")});
}

TEST_F(DownloadDriver, DownloadedRowsLeaveTheListOnlyInTheAdvancedLayout)
{
    struct Case {
        const char *mode;
        const char *clearList;
        bool removed;
    };
    const Case cases[] = {
        {"Advanced", "1", true},
        {"Advanced", "0", false},
        {"Easy", "1", false},
    };
    // Only the selected rows count, giving "2/2" in every case. Rows are removed only when the
    // mode is Advanced and chkClearList is 1; in Easy mode the list stays whole.
    for (const char *path : {"/a.gif", "/b.gif", "/c.gif"})
        server.file(QString::fromUtf8(path), "x", "image/gif");
    Key::ResetBar.save(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + c.clearList);
        Key::Mode.save(QString::fromUtf8(c.mode));
        Key::chkClearList.save(QString::fromUtf8(c.clearList));
        Key::SameName.save(0);
        engine.found.clear();
        addRow(QStringLiteral("/a.gif"));
        addRow(QStringLiteral("/b.gif"), QStringLiteral("10"), false);
        addRow(QStringLiteral("/c.gif"));
        DownloadSelected(engine);

        const QStringList all{url(QStringLiteral("/a.gif")), url(QStringLiteral("/b.gif")),
                              url(QStringLiteral("/c.gif"))};
        EXPECT_EQ(rowAddresses(), c.removed ? QStringList{all.at(1)} : all);
        EXPECT_EQ(view.texts.value(Control::lblDownloadedPics), QStringLiteral("2/2"));
    }
}

// Notify and Quit0 are both set, yet the wizard run shows no box and does not quit. It saves into
// the host directory without the d1 subdirectory despite CreateNewSubDir, and it removes the row
// in the default Easy mode.
TEST_F(DownloadDriver, TheWizardSavesPerHostRemovesRowsAndAsksNothing)
{
    server.file(QStringLiteral("/d1/a.gif"), "x", "image/gif");
    Key::Notify.save(1);
    Key::Quit0.save(1);
    Key::CreateNewSubDir.save(1);
    engine.scan.WizardActive = true;
    addRow(QStringLiteral("/d1/a.gif"), QStringLiteral("1"));
    DownloadSelected(engine);
    engine.scan.WizardActive = false;

    EXPECT_EQ(filesBelow(out),
              QStringList{QStringLiteral("127.0.0.1") + QString::number(server.port()) + QStringLiteral("/a.gif")});
    EXPECT_EQ(engine.found.count(), 0);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(view.quits, 0);
    // Progress goes to the wizard's bar; the window's bar only sees the end of the run.
    EXPECT_EQ(view.wizardProgress, QList<int>{100});
    EXPECT_EQ(view.progress, (QList<int>{100, 0}));
}

// No row is selected, so no transfer happens and only the end question is tested. Yes opens the
// directory. The rows show a quit following Quit0 with an empty command line and Quit1 with
// exactly "-iestart"; "-iestart x" does not quit.
TEST_F(DownloadDriver, TheEndQuestionOffersTheDirectoryAndTheSettingsMayQuit)
{
    struct Case {
        const char *quit0;
        const char *quit1;
        const char *commandLine;
        MsgAnswer answer;
        bool quits;
    };
    const Case cases[] = {
        {"0", "0", "", MsgAnswer::Yes, false},           {"1", "0", "", MsgAnswer::No, true},
        {"1", "1", "-iestart", MsgAnswer::Cancel, true}, {"1", "1", "-IESTART", MsgAnswer::Yes, false},
        {"1", "1", "-iestart x", MsgAnswer::No, false},
    };
    Key::Notify.save(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commandLine);
        Key::Quit0.save(QString::fromUtf8(c.quit0));
        Key::Quit1.save(QString::fromUtf8(c.quit1));
        engine.commandLine = QString::fromUtf8(c.commandLine);
        // A fresh view resets the recorded quits and opened directories, so each case counts only
        // its own.
        view = HookedView();
        messages.shown.clear();
        messages.answers.clear();
        messages.answers.enqueue(c.answer);
        // No row selected: nothing is transferred, the end actions still run.
        engine.found.clear();
        addRow(QStringLiteral("/never.gif"), QStringLiteral("10"), false);
        DownloadSelected(engine);

        ASSERT_EQ(messages.shown.size(), 1);
        const MessageRequest &box = messages.shown.first();
        EXPECT_EQ(box.text, QStringLiteral("#127 ") + out + QStringLiteral(" \r\n?"));
        EXPECT_EQ(box.icon, MsgIcon::Question);
        EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
        EXPECT_TRUE(box.systemModal);
        EXPECT_EQ(view.openedDirectories, c.answer == MsgAnswer::Yes ? QList<QString>{out} : QList<QString>{});
        EXPECT_EQ(view.quits, c.quits ? 1 : 0);
    }
    EXPECT_EQ(server.hits(QStringLiteral("/never.gif")), 0);
}

// Two of three files fail, so the question uses an exclamation icon and the failure count in place
// of the completion text 127.
TEST_F(DownloadDriver, TheEndQuestionSaysHowManyFilesFailedInsteadOfClaimingCompletion)
{
    server.file(QStringLiteral("/good.gif"), "x", "image/gif");
    server.notFound(QStringLiteral("/gone.gif"), true);
    server.notFound(QStringLiteral("/lost.gif"), false);
    Key::Notify.save(1);
    for (const char *path : {"/gone.gif", "/good.gif", "/lost.gif"})
        addRow(QString::fromUtf8(path));
    messages.answers.enqueue(MsgAnswer::Yes);
    DownloadSelected(engine);

    ASSERT_EQ(messages.shown.size(), 1);
    const MessageRequest &box = messages.shown.first();
    EXPECT_EQ(box.text, QStringLiteral("#failed 2 ") + out + QStringLiteral(" \r\n?"));
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(box.systemModal);
    EXPECT_EQ(view.openedDirectories, QList<QString>{out});

    // The next run counts afresh.
    messages.shown.clear();
    engine.found.clear();
    addRow(QStringLiteral("/good.gif"));
    DownloadSelected(engine);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().text.startsWith(QLatin1String("#127 ")))
        << qPrintable(messages.shown.first().text);
}

TEST_F(DownloadDriver, AStopInTheMiddleKeepsTheRowsAlreadyDoneRemovedAndCounted)
{
    server.file(QStringLiteral("/a.gif"), "a", "image/gif");
    // b.gif answers slowly, so the stop arrives while its transfer waits.
    server.slow(QStringLiteral("/b.gif"), "b", 10000);
    server.file(QStringLiteral("/c.gif"), "c", "image/gif");
    Key::Mode.save(QStringLiteral("Advanced"));
    Key::chkClearList.save(1);
    Key::ResetBar.save(0);
    Key::Notify.save(1);
    for (const char *path : {"/a.gif", "/b.gif", "/c.gif"})
        addRow(QString::fromUtf8(path));
    // The stop button, pressed while the second file waits for its answer.
    view.onStatus = [this] {
        // The single shot with engine as context runs on the next pass of the event loop, so the
        // click lands while DownloadSelected is still waiting on b.gif. Only a.gif is saved,
        // counted and removed, and c.gif is never requested.
        if (view.texts.value(Control::lblScanState).startsWith(QLatin1String("b.gif")))
            QTimer::singleShot(0, &engine, [this] { GrabButtonClicked(engine); });
    };
    DownloadSelected(engine);

    EXPECT_EQ(rowAddresses(), (QStringList{url(QStringLiteral("/b.gif")), url(QStringLiteral("/c.gif"))}));
    EXPECT_EQ(view.texts.value(Control::lblDownloadedPics), QStringLiteral("1/3"));
    EXPECT_EQ(filesBelow(out), QStringList{QStringLiteral("a.gif")});
    EXPECT_EQ(server.hits(QStringLiteral("/c.gif")), 0);
    // The stop's own notice, and no end question.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, QStringLiteral("#122"));
}

// While a scan runs, the download ends without the end question or a quit and clears
// IsDownloading.
TEST_F(DownloadDriver, NoEndQuestionWhileAScanRuns)
{
    Key::Notify.save(1);
    Key::Quit0.save(1);
    engine.scan.IsScanning = true;
    addRow(QStringLiteral("/never.gif"), QStringLiteral("10"), false);
    DownloadSelected(engine);
    engine.scan.IsScanning = false;
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(view.quits, 0);
    EXPECT_FALSE(engine.flags.IsDownloading);
}

// A missing directory that is not the default is not created. The run shows text 130 with the
// path, opens the settings dialog only outside the wizard, restores the Grab button, makes no
// request and creates nothing under root.
TEST_F(DownloadDriver, AMissingDownloadDirectoryEndsTheRunBeforeAnyTransfer)
{
    server.file(QStringLiteral("/a.gif"), "x", "image/gif");
    engine.OutputDir = out + QStringLiteral("/missing");
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard);
        engine.scan.WizardActive = wizard;
        messages.shown.clear();
        view.settingsDialogs = 0;
        addRow(QStringLiteral("/a.gif"));
        DownloadSelected(engine);

        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.first().text, QStringLiteral("#130 ") + engine.OutputDir);
        EXPECT_EQ(messages.shown.first().icon, MsgIcon::Exclamation);
        EXPECT_EQ(view.settingsDialogs, wizard ? 0 : 1);
        EXPECT_FALSE(engine.flags.IsDownloading);
        EXPECT_EQ(view.texts.value(Control::cmdGrab), QStringLiteral("#124"));
    }
    engine.scan.WizardActive = false;
    EXPECT_EQ(server.hits(QStringLiteral("/a.gif")), 0);
    EXPECT_TRUE(filesBelow(root.path()).isEmpty());
}

// The default directory lies in the real home, so it is removed before the run to make the run
// create it, and removed again afterwards.
TEST_F(DownloadDriver, TheDefaultDownloadDirectoryIsMadeWhenTheFirstDownloadNeedsIt)
{
    server.file(QStringLiteral("/a.gif"), "x", "image/gif");
    engine.OutputDir = Key::OutputDir.defaultValue();
    ASSERT_TRUE(engine.OutputDir.startsWith(QDir::homePath() + QStringLiteral("/Downloads/")));
    QDir(engine.OutputDir).removeRecursively();
    addRow(QStringLiteral("/a.gif"));
    DownloadSelected(engine);

    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(contents(engine.OutputDir + QStringLiteral("/a.gif")), "x");
    QDir(engine.OutputDir).removeRecursively();
}

TEST_F(DownloadDriver, TheWindowIsBusyDuringTheRunAndIdleAfterIt)
{
    server.file(QStringLiteral("/a.gif"), "x", "image/gif");
    addRow(QStringLiteral("/a.gif"));
    bool busyDuringTransfer = false;
    // Sampled during the transfer: busy pointer, list, menu and apply disabled, and the Grab
    // button reading "#126" with its enabled state never changed, so it stays usable for a stop.
    view.onStatus = [&] {
        busyDuringTransfer =
            view.busyPointer && !view.enabled.value(Control::lstFoundURLs, true) &&
            !view.enabled.value(Control::ml_FindnScan, true) && !view.enabled.value(Control::exchangeApply, true) &&
            view.texts.value(Control::cmdGrab) == QStringLiteral("#126") && !view.enabled.contains(Control::cmdGrab);
    };
    DownloadSelected(engine);
    EXPECT_TRUE(busyDuringTransfer);
    EXPECT_FALSE(view.busyPointer);
    EXPECT_TRUE(view.enabled.value(Control::lstFoundURLs));
    EXPECT_EQ(view.texts.value(Control::cmdGrab), QStringLiteral("#124"));
    EXPECT_FALSE(engine.flags.IsDownloading);
}
} // namespace
