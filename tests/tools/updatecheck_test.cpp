#include <QCryptographicHash>
#include <QDir>
#include <QFile>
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
QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The product site on the test server, the update texts, and an engine with a recording front end.
class UpdateTest : public ::testing::Test
{
protected:
    UpdateTest()
        : app({{165, QStringLiteral("#165NEWLINEUSEDVERSION ACTVERSION")},
               {167, QStringLiteral("#167 ACTVERSION")},
               {168, QStringLiteral("#168NEWLINEfailed")}}),
          engine(&view)
    {}
    ~UpdateTest() override { Key::UpdateSite.remove(); }

    // Points setting UpdateSite at site n of the test server. The first route of a path answers, so
    // every case has its own site.
    QString site(int n)
    {
        const QString path = QStringLiteral("/site%1").arg(n);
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
        web.page(path + QStringLiteral("/version_sha256.dat"), checksum + "\r\n");
        web.file(installerPath(n), installer, "application/octet-stream");
    }

    UpdateDownload download(QList<int> *shown = nullptr)
    {
        const UpdateOffer offer = ReadUpdateOffer(engine.inetDL);
        engine.flags.IsDownloading = true;
        return DownloadUpdate(engine, offer, [shown](int percent) {
            if (shown)
                shown->append(percent);
        });
    }

    // The files in the application directory besides the language files.
    QStringList leftFiles() const
    {
        return QDir(app.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TestAppDir app;
    HttpFixture web;
    RecordingView view;
    Engine engine;
    const QByteArray installer = QByteArray("#!/bin/sh\n") + QByteArray(300000, 'x');
};

TEST_F(UpdateTest, TheVersionFileIsComparedWithoutItsLineBreak)
{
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
    EXPECT_EQ(UpdateCheckText(ReadUpdateOffer(engine.inetDL)), QStringLiteral("#168\r\nfailed")) << "404";
    Key::UpdateSite.save(QStringLiteral("http://127.0.0.1:1"));
    EXPECT_EQ(CheckOffer(ReadUpdateOffer(engine.inetDL)), UpdateCheck::Failed);
}

TEST_F(UpdateTest, TheFilesComeFromTheSiteOfTheSetting)
{
    publish(1, installer, sha256Hex(installer).toUpper());
    const UpdateOffer offer = ReadUpdateOffer(engine.inetDL);
    EXPECT_EQ(offer.version, QStringLiteral("9.9.9"));
    EXPECT_EQ(offer.installerUrl, web.url(installerPath(1)));
    EXPECT_EQ(offer.sha256, QString::fromLatin1(sha256Hex(installer)));
    int n = 1;
    for (const QByteArray &malformed : {sha256Hex(installer).left(63), sha256Hex(installer) + "0",
                                        sha256Hex(installer).replace('a', 'g'), QByteArray()}) {
        web.page(site(++n) + QStringLiteral("/version_sha256.dat"), malformed);
        EXPECT_EQ(ReadUpdateOffer(engine.inetDL).sha256, QString()) << malformed.toStdString();
    }
    Key::UpdateSite.remove();
    EXPECT_EQ(UpdateSiteAddress(), QLatin1String(Product::UpdateSite));
}

TEST_F(UpdateTest, AVerifiedInstallerIsSavedExecutableForTheUserOnly)
{
    publish(1, installer, sha256Hex(installer));
    QList<int> shown;
    ASSERT_EQ(download(&shown), UpdateDownload::Verified);
    QFile saved(InstallerPath());
    EXPECT_EQ(InstallerPath(), app.path() + QStringLiteral("/vttmp.exe"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), installer);
    EXPECT_EQ(std::filesystem::status(QFile::encodeName(InstallerPath()).toStdString()).permissions(),
              std::filesystem::perms::owner_all);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));

    QStringList referers;
    for (const HttpFixture::Received &r : web.received())
        if (r.path == installerPath(1))
            referers.append(r.referer + u'|' + r.accept);
    EXPECT_EQ(referers, (QStringList{QStringLiteral("Vantrel UpdateWizard GettingHeader|*/*"),
                                     QStringLiteral("Vantrel UpdateWizard DownloadFile|*/*")}));
}

TEST_F(UpdateTest, WithoutAnnouncedLengthTheBarStaysAndTheInstallerIsStillVerified)
{
    web.withoutContentLength(installerPath(1), installer);
    publish(1, installer, sha256Hex(installer));
    QList<int> shown;
    EXPECT_EQ(download(&shown), UpdateDownload::Verified);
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
        c.serveFirst(++n);
        publish(n, c.served, sha256Hex(installer));
        // An installer of an earlier attempt does not survive either.
        QFile stale(InstallerPath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
        EXPECT_EQ(download(), UpdateDownload::Failed);
        EXPECT_FALSE(QFile::exists(InstallerPath()));
        EXPECT_FALSE(leftFiles().join(u' ').contains(QStringLiteral("vttmp"))) << leftFiles().join(u' ').toStdString();
    }
}

TEST_F(UpdateTest, AnInstallerThatCannotStartIsDeleted)
{
    QFile notExecutable(InstallerPath());
    ASSERT_TRUE(notExecutable.open(QIODevice::WriteOnly));
    notExecutable.close();
    EXPECT_FALSE(StartInstaller(InstallerPath()));
    EXPECT_FALSE(QFile::exists(InstallerPath()));
}
} // namespace
