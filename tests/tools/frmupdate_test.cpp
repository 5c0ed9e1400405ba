/*
 * Tests for the update window, which checks a product site served by an HTTP fixture for
 * version.dat, version_url.dat and version_sha256.dat. offer() serves those three files, then
 * creates, shows and activates the window, and activation performs the check. The served checksum
 * is taken from a separate argument, so a test can serve an installer that does not match it. The
 * installer is a shell script that writes its arguments and working directory into a file, which
 * shows whether and how it was started.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/settingkeys.h"
#include "engine/engine.h"
#include "support/httpfixture.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/testappdir.h"
#include "tools/frmupdate.h"
#include "tools/updatecheck.h"
#include "tools/updatedownload.h"
#include "widgets/progressbar.h"

namespace {
// The update window over an engine with a recording front end; the product site on the test
// server. The installer is a script that writes its arguments and its directory beside itself.
class UpdateWindow : public ::testing::Test
{
protected:
    // Texts 165 and 167 carry USEDVERSION and ACTVERSION, so tests can see the running and offered
    // versions put in their place.
    UpdateWindow()
        : app({{165, QStringLiteral("#165 USEDVERSION ACTVERSION")}, {167, QStringLiteral("#167 ACTVERSION")}}),
          engine(&view)
    {}
    // Members are destroyed in reverse order, so the window goes before the engine it uses.
    ~UpdateWindow() override { Key::UpdateSite.remove(); }

    QByteArray installer() const
    {
        // The script prints its arguments and working directory, joined by '|', into recorded().
        // encodeName gives the path in the file system's encoding.
        return "#!/bin/sh\nprintf '%s|%s' \"$*\" \"$(pwd)\" > " + QFile::encodeName(recorded()) + "\n";
    }
    QString recorded() const { return app.path() + QStringLiteral("/installer-ran"); }

    // Opens the window on the product site below site, which offers version and the checksum of
    // checksumOf for the installer site + "/setup.bin".
    void offer(const QString &site, const QByteArray &version, const QByteArray &checksumOf)
    {
        Key::UpdateSite.save(web.url(site));
        web.page(site + QStringLiteral("/version.dat"), version);
        web.page(site + QStringLiteral("/version_url.dat"), web.url(site + QStringLiteral("/setup.bin")).toUtf8());
        // The hex SHA-256 of checksumOf, not necessarily of what setup.bin serves.
        web.page(site + QStringLiteral("/version_sha256.dat"),
                 QCryptographicHash::hash(checksumOf, QCryptographicHash::Sha256).toHex());
        // Assigning replaces any earlier window, which is deleted.
        window = std::make_unique<FrmUpdate>(engine);
        window->show();
        window->activate();
    }

    QString label(int index) const
    {
        // Finds the label by its object name.
        return window->findChild<QLabel *>(QStringLiteral("lblUpdate(%1)").arg(index))->text();
    }
    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(QLatin1String(name)); }

    TestAppDir app;
    HttpFixture web;
    RecordingView view;
    Engine engine;
    std::unique_ptr<FrmUpdate> window;
};

TEST_F(UpdateWindow, TheRunningVersionOffersNothing)
{
    // The offered version equals the running one. The trailing newline does not make it a new
    // version.
    offer(QStringLiteral("/site"), RunningVersion().toUtf8() + "\n", "");
    EXPECT_EQ(label(1), QStringLiteral("#167 ") + RunningVersion());
    EXPECT_FALSE(button("cmdStartUpdate")->isEnabled());
    EXPECT_FALSE(window->findChild<QLabel *>(QStringLiteral("lblUpdate(0)"))->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("#218"));
    EXPECT_EQ(label(0), QStringLiteral("#220"));
    // A later activation does not check again.
    window->activate();
    // Activating again fetched version.dat no second time.
    EXPECT_EQ(web.hits(QStringLiteral("/site/version.dat")), 1);
}

TEST_F(UpdateWindow, AVerifiedInstallerIsStartedSilentlyAndTheProgramEnds)
{
    web.file(QStringLiteral("/site/setup.bin"), installer(), "application/octet-stream");
    // Served bytes and checksum are the same script, so the check passes.
    offer(QStringLiteral("/site"), "9.0.0", installer());
    EXPECT_EQ(label(1), QStringLiteral("#165 ") + RunningVersion() + QStringLiteral(" 9.0.0"));
    ASSERT_TRUE(button("cmdStartUpdate")->isEnabled());
    button("cmdStartUpdate")->click();
    // The front end was asked to end the program once, after the installer started.
    EXPECT_EQ(view.quits, 1);
    EXPECT_EQ(window->progressBar()->Value(), 100);
    // The script may create the file before it writes to it, hence the second wait for content.
    ASSERT_TRUE(HttpFixture::waitUntil([&] { return QFile::exists(recorded()); }));
    HttpFixture::waitUntil([&] { return QFile(recorded()).size() > 0; });
    QFile ran(recorded());
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    // The installer got "/SILENT" and ran in the application directory.
    EXPECT_EQ(QString::fromUtf8(ran.readAll()), QStringLiteral("/SILENT|") + app.path());
}

TEST_F(UpdateWindow, WithoutAnnouncedLengthTheBarStaysAtZeroAndTheInstallerStillRuns)
{
    web.withoutContentLength(QStringLiteral("/site/setup.bin"), installer());
    // With no length announced, the bar has nothing to measure against and stays at 0.
    offer(QStringLiteral("/site"), "9.0.0", installer());
    button("cmdStartUpdate")->click();
    EXPECT_EQ(view.quits, 1);
    EXPECT_EQ(window->progressBar()->Value(), 0);
    EXPECT_TRUE(HttpFixture::waitUntil([&] { return QFile::exists(recorded()); }));
}

TEST_F(UpdateWindow, ATruncatedOrTamperedInstallerIsNeverStarted)
{
    // The extra line makes the served file differ from the one the checksum was made of.
    const QByteArray tampered = installer() + "rm -rf \"$HOME\"\n";
    for (bool cutOff : {true, false}) {
        SCOPED_TRACE(cutOff ? "truncated" : "tampered");
        const QString site = cutOff ? QStringLiteral("/cut") : QStringLiteral("/tampered");
        if (cutOff)
            web.cutOff(site + QStringLiteral("/setup.bin"), 5000);
        else
            web.file(site + QStringLiteral("/setup.bin"), tampered, "application/octet-stream");
        // The checksum is always that of the genuine script, so both served files fail it.
        offer(site, "9.0.0", installer());
        button("cmdStartUpdate")->click();
        EXPECT_EQ(view.quits, 0);
        EXPECT_EQ(label(1), QStringLiteral("#252"));
        // No temporary download file named vttmp* stays behind.
        EXPECT_TRUE(QDir(app.path()).entryList({QStringLiteral("vttmp*")}, QDir::AllEntries).isEmpty());
        EXPECT_FALSE(engine.flags.IsDownloading);
        EXPECT_TRUE(button("cmdStartUpdate")->isEnabled());
        // Both buttons come back, so the user can try again or close.
        EXPECT_TRUE(button("cmdClose")->isEnabled());
    }
    // Neither case ran the script.
    EXPECT_FALSE(QFile::exists(recorded()));
}

TEST_F(UpdateWindow, AnUnreachableOrUntrustedSiteSaysTheCheckFailed)
{
    // Neither site answers on port 1. Both give "#168", and the start button stays off.
    for (const char *site : {"http://127.0.0.1:1", "http://localhost:1"}) {
        SCOPED_TRACE(site);
        Key::UpdateSite.save(QLatin1String(site));
        window = std::make_unique<FrmUpdate>(engine);
        window->activate();
        EXPECT_EQ(label(1), QStringLiteral("#168"));
        EXPECT_FALSE(button("cmdStartUpdate")->isEnabled());
    }
}
} // namespace
