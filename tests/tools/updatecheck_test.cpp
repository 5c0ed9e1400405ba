/*
 * Tests the update check and the installer download against a local HTTP fixture. UpdateTest
 * points the UpdateSite setting at a fresh path for each case, and publish serves the version,
 * installer address and checksum files plus the installer there. ReadUpdateOffer reads these files
 * into an offer, which CheckOffer and UpdateCheckText judge. DownloadUpdate fetches the installer
 * named in the offer into an InstallerFile and verifies it against the checksum. The fixture's
 * destructor restores the process-wide limits that some tests lower.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <filesystem>

#include "core/appdir.h"
#include "core/constants.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "support/httpfixture.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/testappdir.h"
#include "tools/updatecheck.h"
#include "tools/updatedownload.h"

namespace {
// Lower-case hex, as the offer holds it; one test publishes it in upper case to show the case is
// folded.
QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The product site on the test server, the update texts, and an engine with a recording front end.
class UpdateTest : public ::testing::Test
{
protected:
    // The expected texts show that NEWLINE becomes "\r\n", USEDVERSION the running version and
    // ACTVERSION the version on the site.
    UpdateTest()
        : app({{165, QStringLiteral("#165NEWLINEUSEDVERSION ACTVERSION")},
               {167, QStringLiteral("#167 ACTVERSION")},
               {168, QStringLiteral("#168NEWLINEfailed")}}),
          engine(&view)
    {}
    // InstallerMaxBytes (512 MiB) and ResponseWaitMs (60 s) are globals shared by every test, so a
    // lowered bound must not outlive its test.
    ~UpdateTest() override
    {
        Key::UpdateSite.remove();
        InstallerMaxBytes = qint64(512) * 1024 * 1024;
        Limits::ResponseWaitMs = 60000;
    }

    // Points setting UpdateSite at site n of the test server. The first route of a path answers, so
    // every case has its own site.
    QString site(int n)
    {
        const QString path = QStringLiteral("/site%1").arg(n);
        // The stored address ends with a slash, so "/site3" becomes the site's base and the files
        // are asked for beneath it.
        Key::UpdateSite.save(web.url(path + u'/'));
        return path;
    }
    QString installerPath(int n) const { return QStringLiteral("/files%1/setup.bin").arg(n); }

    // Publishes an installer and its checksum on site n; a route set before for the installer or the
    // checksum answers instead.
    void publish(int n, const QByteArray &installer, const QByteArray &checksum)
    {
        const QString path = site(n);
        web.page(path + QStringLiteral("/version.dat"), "9.9.9\n");
        web.page(path + QStringLiteral("/version_url.dat"), web.url(installerPath(n)).toUtf8() + "\n");
        // The checksum is served with a CRLF ending; the offer is expected to hold it without one.
        web.page(path + QStringLiteral("/version_sha256.dat"), checksum + "\r\n");
        web.file(installerPath(n), installer, "application/octet-stream");
    }

    UpdateDownload download(InstallerFile &file, QList<int> *shown = nullptr)
    {
        const UpdateOffer offer = ReadUpdateOffer(engine.inetDL);
        engine.flags.IsDownloading = true;
        // Each percent reported is recorded only when a list was passed; with a null list the
        // progress is dropped.
        return DownloadUpdate(engine, offer, file, [shown](int percent) {
            if (shown)
                shown->append(percent);
        });
    }
    // For cases that only need the result; the file goes out of scope as soon as the call returns.
    UpdateDownload download()
    {
        InstallerFile file;
        return download(file);
    }

    // What the application directory holds of installers.
    QStringList installersLeft() const
    {
        // Hidden entries count too, and both directories and files named vttmp* are listed, so
        // stale installers of either layout show up.
        return QDir(app.path()).entryList({QStringLiteral("vttmp*")}, QDir::AllEntries | QDir::Hidden);
    }
    // An installer as an earlier attempt may have left it: a directory of its own and, from the
    // former layout, a file beside the program.
    void leaveInstallers() const
    {
        QDir(app.path()).mkdir(QStringLiteral("vttmp-earlier"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A failed download is expected to remove both of these stale installers (see the empty
        // check after each failing case).
        for (const QString &file : {QStringLiteral("/vttmp-earlier/vttmp.exe"), QStringLiteral("/vttmp.exe")}) {
            QFile stale(app.path() + file);
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        }
    }

    TestAppDir app;
    HttpFixture web;
    RecordingView view;
    Engine engine;
    // A shell script of 300,010 bytes, large enough to be fetched in several chunks.
    const QByteArray installer = QByteArray("#!/bin/sh\n") + QByteArray(300000, 'x');
};

TEST_F(UpdateTest, TheVersionFileIsComparedWithoutItsLineBreak)
{
    // The running version must be major.minor.patch taken from the build constants, since the
    // cases below build their bodies from it.
    const QString running = RunningVersion();
    ASSERT_EQ(
        running,
        QStringLiteral("%1.%2.%3").arg(VANTREL_VERSION_MAJOR).arg(VANTREL_VERSION_MINOR).arg(VANTREL_VERSION_PATCH));
    const struct {
        QByteArray body;
        UpdateCheck result;
        QString shown;
    } cases[] = {
        {running.toUtf8(), UpdateCheck::Current, QStringLiteral("#167 ") + running},
        {running.toUtf8() + "\r\n", UpdateCheck::Current, QStringLiteral("#167 ") + running},
        {"  " + running.toUtf8() + " \n", UpdateCheck::Current, QStringLiteral("#167 ") + running},
        {"1.9.9\n", UpdateCheck::Offered, QStringLiteral("#165\r\n") + running + QStringLiteral(" 1.9.9")},
        {"2.1\n", UpdateCheck::Offered, QStringLiteral("#165\r\n") + running + QStringLiteral(" 2.1")},
        {running.toUtf8() + ".1", UpdateCheck::Offered,
         QStringLiteral("#165\r\n") + running + u' ' + running + QStringLiteral(".1")},
        {"\r\n", UpdateCheck::Failed, QStringLiteral("#168\r\nfailed")},
    };
    // Each case gets a site of its own, because the first route of a path keeps answering.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        web.page(site(++n) + QStringLiteral("/version.dat"), c.body);
        const UpdateOffer offer = ReadUpdateOffer(engine.inetDL);
        EXPECT_EQ(CheckOffer(offer), c.result);
        EXPECT_EQ(UpdateCheckText(offer), c.shown);
    }
}

TEST_F(UpdateTest, AnUnreachableSiteOrAMissingFileFailsTheCheck)
{
    site(1);
    // Nothing is published on site 1, so version.dat answers 404.
    EXPECT_EQ(UpdateCheckText(ReadUpdateOffer(engine.inetDL)), QStringLiteral("#168\r\nfailed")) << "404";
    // No server of the fixture listens on port 1 of this machine, so the connection itself fails.
    Key::UpdateSite.save(QStringLiteral("http://127.0.0.1:1"));
    EXPECT_EQ(CheckOffer(ReadUpdateOffer(engine.inetDL)), UpdateCheck::Failed);
}

TEST_F(UpdateTest, TheFilesComeFromTheSiteOfTheSetting)
{
    // Published in upper case, the checksum still reaches the offer in lower case.
    publish(1, installer, sha256Hex(installer).toUpper());
    const UpdateOffer offer = ReadUpdateOffer(engine.inetDL);
    EXPECT_EQ(offer.version, QStringLiteral("9.9.9"));
    EXPECT_EQ(offer.installerUrl, web.url(installerPath(1)));
    EXPECT_EQ(offer.sha256, QString::fromLatin1(sha256Hex(installer)));
    int n = 1;
    // Too short by one digit, too long by one, a non-hex letter, and empty: each leaves the offer
    // without a checksum.
    for (const QByteArray &malformed : {sha256Hex(installer).left(63), sha256Hex(installer) + "0",
                                        sha256Hex(installer).replace('a', 'g'), QByteArray()}) {
        web.page(site(++n) + QStringLiteral("/version_sha256.dat"), malformed);
        EXPECT_EQ(ReadUpdateOffer(engine.inetDL).sha256, QString()) << malformed.toStdString();
    }
    Key::UpdateSite.remove();
    // With the setting removed, the built-in product site is used.
    EXPECT_EQ(UpdateSiteAddress(), QLatin1String(Product::UpdateSite));
}

TEST_F(UpdateTest, AVerifiedInstallerIsSavedInADirectoryOfItsOwnForTheUserOnly)
{
    publish(1, installer, sha256Hex(installer));
    QList<int> shown;
    InstallerFile file;
    ASSERT_EQ(download(file, &shown), UpdateDownload::Verified);
    const QFileInfo saved(file.path());
    EXPECT_EQ(saved.fileName(), QStringLiteral("vttmp.exe"));
    EXPECT_TRUE(saved.absolutePath().startsWith(app.path() + QStringLiteral("/vttmp-"))) << file.path().toStdString();
    QFile bytes(file.path());
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes.readAll(), installer);
    // Both the directory and the installer grant read, write and execute to the owner and nothing
    // to anyone else.
    for (const QString &path : {saved.absolutePath(), file.path()})
        EXPECT_EQ(std::filesystem::status(QFile::encodeName(path).toStdString()).permissions(),
                  std::filesystem::perms::owner_all)
            << path.toStdString();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), 100);
    // Progress never goes backwards and ends at 100.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));

    QStringList referers;
    for (const HttpFixture::Received &r : web.received())
        if (r.path == installerPath(1))
            referers.append(r.referer + u'|' + r.accept);
    EXPECT_EQ(referers, (QStringList{QStringLiteral("Vantrel UpdateWizard GettingHeader|*/*"),
                                     QStringLiteral("Vantrel UpdateWizard DownloadFile|*/*")}));
}

// What starts is the file that was checked, whatever its name holds by then.
TEST_F(UpdateTest, TheCheckedFileIsTheOneStarted)
{
    // The script writes which file ran into this path, so the test can tell the checked file from
    // the one swapped in after it.
    const QString ran = app.path() + QStringLiteral("/ran");
    const QByteArray checked = "#!/bin/sh\necho checked > '" + QFile::encodeName(ran) + "'\n";
    publish(1, checked, sha256Hex(checked));
    InstallerFile file;
    ASSERT_EQ(download(file), UpdateDownload::Verified);
    QFile other(file.path() + QStringLiteral(".other"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("#!/bin/sh\necho swapped > '" + QFile::encodeName(ran) + "'\n");
    other.close();
    other.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::remove(file.path()));
    // After this rename the installer's path names a different file with the same permissions.
    ASSERT_TRUE(other.rename(file.path()));
    ASSERT_TRUE(file.start());
    // The started script runs on its own, so the test waits until it has written its line.
    ASSERT_TRUE(HttpFixture::waitUntil([&] { return QFileInfo(ran).size() > 0; }));
    QFile result(ran);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), "checked\n");
}

TEST_F(UpdateTest, WithoutAnnouncedLengthTheBarStaysAndTheInstallerIsStillVerified)
{
    web.withoutContentLength(installerPath(1), installer);
    publish(1, installer, sha256Hex(installer));
    QList<int> shown;
    InstallerFile file;
    EXPECT_EQ(download(file, &shown), UpdateDownload::Verified);
    // Without a Content-Length no percentage can be worked out, so none is reported, yet the bytes
    // are still checked.
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(UpdateTest, AnIncompleteTamperedOrUncheckableInstallerIsNeverKept)
{
    const QByteArray tampered = QByteArray(installer).replace('x', 'y');
    const struct {
        const char *what;
        std::function<void(int)> serveFirst;
        QByteArray served;
    } cases[] = {
        {"tampered", [](int) {}, tampered},
        {"cut off", [&](int n) { web.cutOff(installerPath(n), installer.size()); }, installer},
        {"no checksum published",
         [&](int n) { web.notFound(QStringLiteral("/site%1/version_sha256.dat").arg(n), true); }, installer},
        {"an error answer", [&](int n) { web.notFound(installerPath(n), true); }, installer},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each route set here is registered before publish, so it answers in place of the route
        // publish sets.
        c.serveFirst(++n);
        publish(n, c.served, sha256Hex(installer));
        // Stale installers are planted before each attempt; a failed download must leave none of
        // them, nor one of its own.
        leaveInstallers();
        EXPECT_EQ(download(), UpdateDownload::Failed);
        EXPECT_TRUE(installersLeft().isEmpty()) << installersLeft().join(u' ').toStdString();
    }
}

TEST_F(UpdateTest, AnInstallerThatCannotStartIsDeleted)
{
    // The bytes match their checksum, so the download is verified, but they are no program and
    // cannot be started.
    const QByteArray notAProgram = "no program at all\n";
    publish(1, notAProgram, sha256Hex(notAProgram));
    InstallerFile file;
    ASSERT_EQ(download(file), UpdateDownload::Verified);
    EXPECT_FALSE(file.start());
    // The installer that failed to start is deleted along with its directory.
    EXPECT_TRUE(installersLeft().isEmpty()) << installersLeft().join(u' ').toStdString();
}

TEST_F(UpdateTest, OnlyAnHttpsSiteOrOneOnThisMachineIsTrusted)
{
    const struct {
        const char *site;
        bool trusted;
    } cases[] = {
        {"https://www.example.com", true},
        {"HTTPS://www.example.com/updates/", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.45.6.7/site/", true},
        {"http://[::1]:8080/", true},
        {"http://www.example.com", false},
        {"http://localhost:8080", false},
        {"http://192.168.1.10", false},
        {"http://[::ffff:192.0.2.1]/", false},
        {"ftp://127.0.0.1/", false},
        {"https://", false},
        {"www.example.com", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsTrustedUpdateSite(QLatin1String(c.site)), c.trusted) << c.site;

    // A plain-http site by name is not asked at all, even where the name leads to this machine.
    web.page(QStringLiteral("/named/version.dat"), "9.9.9\n");
    Key::UpdateSite.save(QStringLiteral("http://localhost:%1/named").arg(web.port()));
    EXPECT_EQ(UpdateCheckText(ReadUpdateOffer(engine.inetDL)), QStringLiteral("#168\r\nfailed"));
    // The fixture records no request, so the refusal happens before anything is sent.
    EXPECT_EQ(web.hits(QStringLiteral("/named/version.dat")), 0);
}

// A site can neither fill the memory or the disk nor hold the check for long.
TEST_F(UpdateTest, TheUpdateFilesAndTheInstallerAreBounded)
{
    // With a 300 ms wait, a stalled answer fails quickly instead of holding the test for a minute.
    Limits::ResponseWaitMs = 300;
    // 64 bytes is the largest version file accepted; one more byte fails the check.
    const QByteArray longest(64, '9');
    const struct {
        const char *what;
        std::function<void(const QString &)> serve;
        UpdateCheck result;
    } cases[] = {
        {"a version of 64 bytes", [&](const QString &path) { web.page(path, longest); }, UpdateCheck::Offered},
        {"one of 65 bytes", [&](const QString &path) { web.page(path, longest + '9'); }, UpdateCheck::Failed},
        {"one that never ends", [&](const QString &path) { web.endless(path, "text/plain"); }, UpdateCheck::Failed},
        {"one that stops coming", [&](const QString &path) { web.stall(path, 60); }, UpdateCheck::Failed},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.serve(site(++n) + QStringLiteral("/version.dat"));
        EXPECT_EQ(CheckOffer(ReadUpdateOffer(engine.inetDL)), c.result);
    }
    // The checksum itself is valid, but with 100 trailing spaces the file exceeds its bound and is
    // refused rather than trimmed.
    web.page(site(++n) + QStringLiteral("/version_sha256.dat"), sha256Hex(installer) + QByteArray(100, ' '));
    EXPECT_EQ(ReadUpdateOffer(engine.inetDL).sha256, QString()) << "a checksum file over its bound";
    Limits::ResponseWaitMs = 60000;

    // With no announced length, the bound of one byte less than the installer can only be hit
    // while reading, and the download fails there.
    InstallerMaxBytes = installer.size() - 1;
    web.withoutContentLength(installerPath(++n), installer);
    publish(n, installer, sha256Hex(installer));
    EXPECT_EQ(download(), UpdateDownload::Failed) << "larger than the bound";
    EXPECT_TRUE(installersLeft().isEmpty());
    web.huge(installerPath(++n), qint64(4) * 1024 * 1024 * 1024, "application/octet-stream");
    publish(n, installer, sha256Hex(installer));
    EXPECT_EQ(download(), UpdateDownload::Failed) << "announced larger than the bound";
    // An announced 4 GiB is refused before 64 MiB has been served.
    EXPECT_LT(web.bytesServed(installerPath(n)), qint64(64) * 1024 * 1024);
    // A bound exactly equal to the installer's size still lets it through.
    InstallerMaxBytes = installer.size();
    web.withoutContentLength(installerPath(++n), installer);
    publish(n, installer, sha256Hex(installer));
    EXPECT_EQ(download(), UpdateDownload::Verified) << "as large as the bound";
}
} // namespace
