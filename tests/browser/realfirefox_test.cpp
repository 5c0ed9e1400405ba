// Vantrel with Debian's real Firefox ESR: headless, on the test program's private home.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "browser/firefoxsession.h"
#include "platform/browserprofiles.h"
#include "platform/ddeclient.h"
#include "programfixture.h"
#include "realbrowser.h"
#include "support/httpfixture.h"

namespace {
// Firefox starts slowly on a busy machine, and its extensions start after its window.
constexpr int StartMs = 240000;

// Preferences of a test profile: unsigned extensions in the profile are allowed and active (as
// Firefox ESR permits), and nothing reaches for the closed network.
const char TestPreferences[] = R"(user_pref("xpinstall.signatures.required", false);
user_pref("extensions.autoDisableScopes", 0);
user_pref("extensions.enabledScopes", 15);
user_pref("extensions.webextensions.background-delayed-startup", false);
user_pref("extensions.update.enabled", false);
user_pref("extensions.getAddons.cache.enabled", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("app.normandy.enabled", false);
)";

// Each test serves its own page and makes the runtime directory private before it starts anything,
// and it holds the browser in a unique_ptr so that TearDown decides when the browser ends.
class RealFirefox : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        MakeRuntimeDirectoryPrivate();
        // Both names are handed to find(); an empty result means neither is on the search path,
        // and the test is skipped rather than failed.
        m_firefox = BrowserProcess::find({QStringLiteral("firefox-esr"), QStringLiteral("firefox")});
        if (m_firefox.isEmpty())
            GTEST_SKIP() << "Debian's firefox-esr is not installed; bash scripts/test.sh installs it";
        // The title "Eine Seite" is the one the helper's answer must carry in
        // WithTheExtensionTheHostGivesTheAddress.
        site.page(QStringLiteral("/seite.htm"), "<html><head><title>Eine Seite</title></head><body>Bilder</body></html>");
        page = site.url(QStringLiteral("/seite.htm"));
    }
    void TearDown() override
    {
        // Resetting first runs BrowserProcess's destructor, which ends the browser's process group
        // and the processes it left under the test's runtime directory, before the base fixture
        // tears down.
        browser.reset();
        ProgramFixture::TearDown();
    }

    void startFirefox(const QStringList &arguments)
    {
        // The served page comes last, so Firefox opens it at start; false asks for no DevTools
        // pipe, and these tests never use call(), only logTail().
        browser = std::make_unique<BrowserProcess>(m_firefox, QStringList{QStringLiteral("--headless")} + arguments + QStringList{page},
                                                   false);
    }
    // "Adresse auslesen" in a Vantrel started now.
    void grab()
    {
        // A failed ASSERT here returns only from grab(); the failure is still recorded for the
        // test.
        ASSERT_TRUE(start());
        QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdGrabURL")), Qt::LeftButton);
    }

    HttpFixture site;
    QString page;
    std::unique_ptr<BrowserProcess> browser;

private:
    QString m_firefox;
};

// Firefox makes the profile itself, in today's place; its session gives the open page.
TEST_F(RealFirefox, ANewProfilesSessionGivesTheAddress)
{
    // With no arguments, Firefox picks or makes its default profile itself, below the test's
    // private home and configuration directories.
    startFirefox({});
    // Polled, because the session that Firefox writes into a profile root names the page only some
    // time after the start; StartMs allows for a slow machine.
    ASSERT_TRUE(PollUntil([this] { return FirefoxSessionAddress(ProfileRootsOf(BrowserFamily::Firefox)) == page; },
                        StartMs))
        << qPrintable(browser->logTail());
    // The profile list must sit below XDG_CONFIG_HOME, and ~/.mozilla/firefox must not exist: the
    // new profile is in the configuration directory, not in the home directory.
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mozilla/firefox/profiles.ini")));
    EXPECT_FALSE(QFile::exists(QDir::homePath() + QStringLiteral("/.mozilla/firefox")));
    grab();
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), page);
    // No helper answered: the address came from the session.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtActURL"))->text(), QString());
    // No message box opened while the address was grabbed.
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The extension installed into a test profile, the host manifest from "vantrel -regtoolbar".
TEST_F(RealFirefox, WithTheExtensionTheHostGivesTheAddress)
{
    // The real program writes the host manifest, and the check below requires it in
    // ~/.mozilla/native-messaging-hosts.
    QProcess vantrel;
    vantrel.start(QStringLiteral(VANTREL_PROGRAM), {QStringLiteral("-regtoolbar")});
    ASSERT_TRUE(vantrel.waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(QDir::homePath() + QStringLiteral("/.mozilla/native-messaging-hosts/vantrel.browser_host.json")));

    QFile manifest(QStringLiteral(VANTREL_EXTENSION_DIR "/manifest.json"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    // The Gecko id from the extension's own manifest names the .xpi copied into the profile's
    // extensions directory below.
    const QString id = QJsonDocument::fromJson(manifest.readAll())
                           .object()[QLatin1String("browser_specific_settings")][QLatin1String("gecko")][QLatin1String("id")]
                           .toString();
    const QString profile = QDir::homePath() + QStringLiteral("/test-profile");
    // The profile is made by hand below the private home, so Firefox makes none of its own.
    ASSERT_TRUE(QDir().mkpath(profile + QStringLiteral("/extensions")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_EXTENSION_DIR "/../vantrel.xpi"),
                            profile + QStringLiteral("/extensions/") + id + QStringLiteral(".xpi")));
    QFile preferences(profile + QStringLiteral("/user.js"));
    ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
    // These preferences go into the profile's user.js, which Firefox reads at start, so that the
    // unsigned extension in the profile is enabled without signature checks or prompts.
    preferences.write(TestPreferences);
    preferences.close();

    // --no-remote keeps this start from being handed to another running Firefox; --profile selects
    // the profile made above.
    startFirefox({QStringLiteral("--no-remote"), QStringLiteral("--profile"), profile});
    const auto hostGivesPage = [this] {
        // The "mozilla" service reaches the host only after the extension has started it; its
        // reply must begin with the page's address in quotes.
        const DdeReply reply = DdeRequest(QStringLiteral("mozilla|WWW_GetWindowInfo"), QStringLiteral("-1"), 5000);
        return reply.status == DdeStatus::Answered && reply.text.startsWith(u'"' + page + u'"');
    };
    // Polled, since the extension starts after the window and the host only after the extension.
    ASSERT_TRUE(PollUntil(hostGivesPage, StartMs)) << qPrintable(browser->logTail());
    grab();
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), page);
    // Here the helper answered, so txtActURL holds the quoted address and title; when the address
    // comes from the session, it stays empty.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtActURL"))->text(), u'"' + page + QStringLiteral("\",\"Eine Seite\""));
    EXPECT_TRUE(messages.shown.isEmpty());
}
} // namespace
