// The host manifests that registration writes for the browsers, in the private home of the test
// program, with the browsers "installed" as programs on a search path of the test's own.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "browser/hostmanifests.h"
#include "browser/ieregistration.h"
#include "platform/registry.h"
#include "programfixture.h"
#include "support/qtprinters.h"

namespace {
// Read on each call, so it always follows the home the fixture has set.
QString home()
{
    return QDir::homePath();
}

// Empty if XDG_CONFIG_HOME is unset; the paths built on it rely on the fixture setting it.
QString config()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

// On an open failure it reports the path and still returns. The result is then an empty object, so
// the value checks that follow fail instead of crashing.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Every file and folder below the home and configuration directories, but Vantrel's own.
QStringList tree()
{
    QStringList entries;
    for (const QString &root : {home(), config()}) {
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            // The program's own configuration folder is skipped, so nothing the program writes
            // there counts as a change in the before-and-after comparison.
            if (!entry.startsWith(config() + QStringLiteral("/vantrel")))
                entries.append(entry);
        }
    }
    // Sorted so that comparisons do not depend on directory iteration order.
    entries.sort();
    return entries;
}

class HostManifests : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        m_path = qgetenv("PATH");
        // PATH holds only the fixture's programs directory, so browser detection sees just the
        // stub programs this test installs. The store is removed so that registrations from
        // earlier tests cannot carry over.
        qputenv("PATH", QFile::encodeName(programs.path()));
        QFile::remove(RegistryStorePath());
    }
    void TearDown() override
    {
        // Both entries are unregistered while PATH still shows the same stubs that registration
        // saw, and only then is PATH restored.
        UnregisterIEToolbar();
        UnregisterIEMenu();
        QFile::remove(RegistryStorePath());
        qputenv("PATH", m_path);
        ProgramFixture::TearDown();
    }
    // A browser's program on the search path.
    void install(const char *program)
    {
        // The stub is never run. An executable file with the browser's name on PATH is all this
        // test needs registration to detect.
        QFile file(programs.filePath(QLatin1String(program)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    QTemporaryDir programs;

private:
    QByteArray m_path;
};

TEST_F(HostManifests, EachInstalledFamilyFindsTheHostAndOnlyVantrelsExtensionMayStartIt)
{
    // Installs firefox-esr and chromium. Both Firefox manifest locations and the Chromium one must
    // then appear, and the GoogleChrome family's folder must not.
    install("firefox-esr");
    install("chromium");
    RegisterIEToolbar();
    const QString firefox[] = {home() + QStringLiteral("/.mozilla/native-messaging-hosts/vantrel.browser_host.json"),
                               config() + QStringLiteral("/mozilla/native-messaging-hosts/vantrel.browser_host.json")};
    for (const QString &file : firefox) {
        SCOPED_TRACE(file.toStdString());
        const QJsonObject m = readJson(file);
        EXPECT_EQ(m.value(QLatin1String("name")).toString(), QStringLiteral("vantrel.browser_host"));
        EXPECT_EQ(m.value(QLatin1String("type")).toString(), QStringLiteral("stdio"));
        EXPECT_EQ(m.value(QLatin1String("allowed_extensions")).toArray(),
                  QJsonArray{QStringLiteral("browser@vantrel.example")});
        // Firefox manifests allow extensions by ID and Chromium ones by origin, and each must
        // carry only its own key.
        EXPECT_FALSE(m.contains(QLatin1String("allowed_origins")));
    }
    const QJsonObject chromium =
        readJson(config() + QStringLiteral("/chromium/NativeMessagingHosts/vantrel.browser_host.json"));
    EXPECT_EQ(chromium.value(QLatin1String("allowed_origins")).toArray(),
              QJsonArray{QStringLiteral("chrome-extension://cimfaoiikkijlpbfjpihchbmcngilooh/")});
    EXPECT_FALSE(chromium.contains(QLatin1String("allowed_extensions")));
    // The host by its absolute path, the program beside the tests of the build tree.
    const QString host = chromium.value(QLatin1String("path")).toString();
    EXPECT_TRUE(QDir::isAbsolutePath(host)) << qPrintable(host);
    // VANTREL_BROWSER_HOST is a compile-time definition naming the host program in the build tree.
    EXPECT_EQ(host, QStringLiteral(VANTREL_BROWSER_HOST));
    // Google Chrome is not there.
    EXPECT_FALSE(QFile::exists(config() + QStringLiteral("/google-chrome")));
}

// A browser that has kept a profile counts as installed, wherever its program lies.
TEST_F(HostManifests, AProfileRootShowsAnInstalledBrowser)
{
    // The family starts out absent: there is no program stub and no profile folder.
    EXPECT_FALSE(IsBrowserFamilyInstalled(BrowserFamily::GoogleChrome, home()));
    // Creating this profile folder under .var/app is, on its own, enough to change detection.
    QDir().mkpath(home() + QStringLiteral("/.var/app/com.google.Chrome/config/google-chrome"));
    EXPECT_TRUE(IsBrowserFamilyInstalled(BrowserFamily::GoogleChrome, home()));
    // Registering only the menu entry must write the manifest for a family that was detected only
    // by its profile folder.
    RegisterIEMenu();
    EXPECT_TRUE(QFile::exists(config() + QStringLiteral("/google-chrome/NativeMessagingHosts/vantrel.browser_host.json")));
    // PATH holds no chromium stub in this test, so no Chromium folder may appear.
    EXPECT_FALSE(QFile::exists(config() + QStringLiteral("/chromium")));
    // Removed so that later tests using the same home do not find this family installed.
    QDir(home() + QStringLiteral("/.var")).removeRecursively();
}

// The manifests stay while either entry is registered; removing the last one leaves the browsers'
// folders as they were, with what the browsers keep there.
TEST_F(HostManifests, TheLastEntryRemovedTakesTheManifestsAndTheFoldersTheyNeeded)
{
    install("firefox");
    install("chromium");
    const QString chromiumRoot = config() + QStringLiteral("/chromium");
    // A foreign manifest sits in a NativeMessagingHosts folder that already exists. Both must
    // survive unregistration, which is why the snapshot is taken after they are made.
    QDir().mkpath(chromiumRoot + QStringLiteral("/NativeMessagingHosts"));
    QFile other(chromiumRoot + QStringLiteral("/NativeMessagingHosts/other.host.json"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    const QStringList before = tree();

    RegisterIEToolbar();
    RegisterIEMenu();
    const QStringList manifests = BrowserHostManifestFiles(home());
    EXPECT_NE(tree(), before);
    // With the menu entry still registered, removing the toolbar entry must leave the manifests in
    // place.
    UnregisterIEToolbar();
    EXPECT_TRUE(QFile::exists(chromiumRoot + QStringLiteral("/NativeMessagingHosts/vantrel.browser_host.json")));
    UnregisterIEMenu();
    // Once the last entry is gone, the tree equals the snapshot. Folders that registration created
    // are removed, and the pre-existing folder and its foreign file are kept.
    EXPECT_EQ(tree(), before);
    QDir(chromiumRoot).removeRecursively();
}

// The extension as the build ships it carries the identities the manifests allow.
TEST(ShippedExtension, ItsIdentitiesAreThoseTheHostAllows)
{
    const QString dir = QStringLiteral(VANTREL_EXTENSION_DIR);
    const QJsonObject manifest = readJson(dir + QStringLiteral("/manifest.json"));
    EXPECT_EQ(manifest.value(QLatin1String("manifest_version")).toInt(), 3);
    // Derives the Chromium extension ID from the manifest key. It takes the SHA-256 of the decoded
    // key, keeps the first 32 hex digits, and maps each digit 0–f to a letter a–p. For example,
    // hex 3 becomes d and hex a (10) becomes k.
    const QByteArray key = QByteArray::fromBase64(manifest.value(QLatin1String("key")).toString().toLatin1());
    QByteArray id = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32);
    for (char &c : id)
        c = char('a' + QByteArray(1, c).toInt(nullptr, 16));
    EXPECT_EQ(BrowserHostManifest(BrowserFamily::Chromium).contains("chrome-extension://" + id + "/"), true) << id.constData();
    const QString gecko = manifest.value(QLatin1String("browser_specific_settings"))
                              .toObject()
                              .value(QLatin1String("gecko"))
                              .toObject()
                              .value(QLatin1String("id"))
                              .toString();
    // The gecko ID is matched together with its quotes, so a longer ID that merely contains it
    // would not pass.
    EXPECT_TRUE(BrowserHostManifest(BrowserFamily::Firefox).contains('"' + gecko.toUtf8() + '"'));
    QFile script(dir + QStringLiteral("/background.js"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    // The background script must use exactly the host name that the manifests register.
    EXPECT_TRUE(script.readAll().contains("\"vantrel.browser_host\""));
    // Every listed text must be present and non-empty in both locales.
    for (const char *locale : {"de", "en"}) {
        const QJsonObject texts = readJson(dir + QStringLiteral("/_locales/%1/messages.json").arg(QLatin1String(locale)));
        for (const char *text : {"extensionName", "extensionDescription", "buttonTitle", "menuPage", "menuLink",
                                 "menuImage", "hostMissing"})
            EXPECT_FALSE(texts.value(QLatin1String(text)).toObject().value(QLatin1String("message")).toString().isEmpty())
                << locale << ' ' << text;
    }
    // The packaged extensions are expected one level above the extension directory.
    for (const char *pack : {"vantrel.xpi", "vantrel-chromium.zip"})
        EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/../") + QLatin1String(pack))) << pack;
}
} // namespace
