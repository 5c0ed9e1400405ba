/*
 * Checks where browser profile roots and native messaging host directories are looked for under a
 * given home, and in what order. ConfigHome sets XDG_CONFIG_HOME for one test, so each expectation
 * rests on the value it installs. pathsOf turns the roots into "family: path" strings so that
 * family and order are compared at once.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "platform/browserprofiles.h"

namespace {
// Sets XDG_CONFIG_HOME for one test, or removes it, and puts the previous value back.
class ConfigHome
{
public:
    // The previous value is read before any change so the destructor can write it back. A null
    // value unsets the variable, while any other value, empty included, is set.
    explicit ConfigHome(const QByteArray &value) : m_previous(qgetenv("XDG_CONFIG_HOME"))
    {
        if (value.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", value);
    }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", m_previous); }

private:
    QByteArray m_previous;
};

QStringList pathsOf(const QList<ProfileRoot> &roots)
{
    QStringList paths;
    for (const ProfileRoot &r : roots)
        paths.append(BrowserName(r.family) + QStringLiteral(": ") + r.path);
    return paths;
}

TEST(BrowserProfileRoots, EveryPlaceOfEveryFamilyInOrder)
{
    ConfigHome config("/cfg");
    // With XDG_CONFIG_HOME at /cfg, each family lists the configuration directory first and then
    // its places under the home. The families come in the order Firefox, Chromium, Google Chrome.
    EXPECT_EQ(pathsOf(BrowserProfileRoots(QStringLiteral("/h"))),
              QStringList({
                  QStringLiteral("Firefox: /cfg/mozilla/firefox"),
                  QStringLiteral("Firefox: /h/.config/mozilla/firefox"),
                  QStringLiteral("Firefox: /h/.mozilla/firefox"),
                  QStringLiteral("Firefox: /h/snap/firefox/common/.mozilla/firefox"),
                  QStringLiteral("Firefox: /h/.var/app/org.mozilla.firefox/.mozilla/firefox"),
                  QStringLiteral("Firefox: /h/.var/app/org.mozilla.firefox/config/mozilla/firefox"),
                  QStringLiteral("Chromium: /cfg/chromium"),
                  QStringLiteral("Chromium: /h/.config/chromium"),
                  QStringLiteral("Chromium: /h/snap/chromium/common/chromium"),
                  QStringLiteral("Chromium: /h/.var/app/org.chromium.Chromium/config/chromium"),
                  QStringLiteral("Google Chrome: /cfg/google-chrome"),
                  QStringLiteral("Google Chrome: /h/.config/google-chrome"),
                  QStringLiteral("Google Chrome: /h/.var/app/com.google.Chrome/config/google-chrome"),
              }));
}

// The configuration directory counts once, and only an absolute one counts at all.
TEST(BrowserProfileRoots, TheConfigurationDirectoryOfTheXdgRules)
{
    const struct {
        const char *name;
        QByteArray value;
    } cases[] = {{"home's own", "/h/.config/"}, {"unset", QByteArray()}, {"relative", "cfg"}, {"empty", ""}};
    // A configuration directory that repeats the home's own .config, is unset, is relative or is
    // empty adds no entry. In each case the first two Firefox roots and the single Chromium host
    // directory are those under the home.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ConfigHome config(c.value);
        EXPECT_EQ(ProfileRootsOf(BrowserFamily::Firefox, QStringLiteral("/h")).mid(0, 2),
                  QStringList({QStringLiteral("/h/.config/mozilla/firefox"), QStringLiteral("/h/.mozilla/firefox")}));
        EXPECT_EQ(NativeMessagingDirectories(BrowserFamily::Chromium, QStringLiteral("/h")),
                  QStringList{QStringLiteral("/h/.config/chromium/NativeMessagingHosts")});
    }
}

TEST(BrowserProfileRoots, TheHomeOfTheUser)
{
    // Calls made without a home use QDir::homePath().
    EXPECT_EQ(BrowserProfileRoots(), BrowserProfileRoots(QDir::homePath()));
    EXPECT_EQ(ProfileRootsOf(BrowserFamily::Chromium), ProfileRootsOf(BrowserFamily::Chromium, QDir::homePath()));
}

TEST(NativeMessagingDirectories, WhereEachFamilyLooksForItsHosts)
{
    ConfigHome config("/cfg");
    // Firefox looks in the home's .mozilla before the configuration directory, while the Chromium
    // families look only under the configuration directory.
    EXPECT_EQ(NativeMessagingDirectories(BrowserFamily::Firefox, QStringLiteral("/h")),
              QStringList({QStringLiteral("/h/.mozilla/native-messaging-hosts"),
                           QStringLiteral("/cfg/mozilla/native-messaging-hosts")}));
    EXPECT_EQ(NativeMessagingDirectories(BrowserFamily::Chromium, QStringLiteral("/h")),
              QStringList{QStringLiteral("/cfg/chromium/NativeMessagingHosts")});
    EXPECT_EQ(NativeMessagingDirectories(BrowserFamily::GoogleChrome, QStringLiteral("/h")),
              QStringList{QStringLiteral("/cfg/google-chrome/NativeMessagingHosts")});
}
} // namespace
