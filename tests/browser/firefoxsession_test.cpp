/*
 * Tests how FirefoxSessionAddress picks the current page from Firefox session data that
 * FirefoxFixture builds in a temporary directory. The lookup follows the default profile named by
 * the installation list or by profiles.ini, reads that profile's compressed recovery session, and
 * returns the address of the selected tab in the selected window. Each test first makes profiles,
 * then writes the lists that name them, then writes the session data. Damaged files, profiles
 * whose lock shows Firefox is not running, and addresses that cannot be used all give an empty
 * string rather than a partial result.
 */
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include "browser/firefoxsession.h"
#include "platform/browserprofiles.h"
#include "firefoxfixture.h"
#include "support/mozlz4file.h"

namespace {
// The comma-separated query must come back exactly as written, not split or re-encoded.
const QString Address = QStringLiteral("http://pictures.example/gallery/index.htm?a=1,2");

TEST(FirefoxSession, TheSelectedTabOfTheSelectedWindowOfTheInstallationsDefaultProfile)
{
    FirefoxFixture firefox;
    const QString profile = firefox.makeProfile(QStringLiteral("Profiles/abc.default-release"));
    firefox.writeInstalls({QStringLiteral("Profiles/abc.default-release")});
    firefox.writeSession(profile, FirefoxFixture::session(Address));
    EXPECT_EQ(FirefoxSessionAddress({firefox.dir()}), Address);
    // This expectation holds only if ProfileRootsOf for the Firefox family includes the fixture's
    // directory in the test environment.
    EXPECT_EQ(FirefoxSessionAddress(ProfileRootsOf(BrowserFamily::Firefox)), Address);
}

TEST(FirefoxSession, DamagedOrStaleSessionsGiveNoAddress)
{
    const QByteArray valid = EncodeMozLz4(R"({"windows":[{"tabs":[{"entries":[{"url":"http://x/"}],"index":1}],
                                             "selected":1}],"selectedWindow":1})");
    QByteArray wrongMagic = valid;
    // Changing the first byte spoils the magic header and leaves the compressed body intact.
    wrongMagic[0] = 'M';
    QByteArray hugeSize = valid;
    // Writes 0xFFFFFFF0 little-endian at byte offset 8, which this case treats as the declared
    // size, so the declared size far exceeds what the body can hold.
    qToLittleEndian<quint32>(0xFFFFFFF0u, hugeSize.data() + 8);
    // Two addresses joined by a newline must be rejected as a whole, not cut at the break.
    QJsonObject lineBreak = FirefoxFixture::session(QStringLiteral("http://x/\nhttp://y/"));
    QJsonObject noWindow = FirefoxFixture::session(Address);
    // Points at a third window while the session holds only one.
    noWindow[QStringLiteral("selectedWindow")] = 3;
    const struct {
        const char *name;
        QByteArray file;
        // Only Running is expected to give an address. None and DeadProcess both mean Firefox has
        // ended, even when the session file is valid.
        FirefoxFixture::Lock lock;
        QString expected;
    } cases[] = {
        {"valid", valid, FirefoxFixture::Lock::Running, QStringLiteral("http://x/")},
        {"no lock: Firefox has ended", valid, FirefoxFixture::Lock::None, {}},
        {"a lock of a dead process", valid, FirefoxFixture::Lock::DeadProcess, {}},
        {"truncated", valid.left(valid.size() / 2), FirefoxFixture::Lock::Running, {}},
        {"wrong magic", wrongMagic, FirefoxFixture::Lock::Running, {}},
        {"huge declared size", hugeSize, FirefoxFixture::Lock::Running, {}},
        {"not JSON", EncodeMozLz4("{\"windows\":[{"), FirefoxFixture::Lock::Running, {}},
        {"empty", {}, FirefoxFixture::Lock::Running, {}},
        {"selected window missing", EncodeMozLz4(QJsonDocument(noWindow).toJson()), FirefoxFixture::Lock::Running, {}},
        {"an address with a line break",
         EncodeMozLz4(QJsonDocument(lineBreak).toJson()),
         FirefoxFixture::Lock::Running,
         {}},
        {"no entries",
         EncodeMozLz4(R"({"windows":[{"tabs":[{"entries":[],"index":1}],"selected":1}],
                                        "selectedWindow":1})"),
         FirefoxFixture::Lock::Running,
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture, so no file left by an earlier case can satisfy a later
        // one.
        FirefoxFixture firefox;
        const QString profile = firefox.makeProfile(QStringLiteral("p"), c.lock);
        firefox.writeInstalls({QStringLiteral("p")});
        // Takes raw bytes, unlike writeSession, so broken encodings can be written as they are.
        firefox.writeSessionFile(profile, c.file);
        EXPECT_EQ(FirefoxSessionAddress({firefox.dir()}), c.expected);
    }
}

// Steps through setups that each add a piece but stay incomplete: nothing at all, an installation
// list naming an absent profile, the profile folder with no session file, and a root that does not
// exist.
TEST(FirefoxSession, NoFilesGiveNoAddress)
{
    FirefoxFixture firefox;
    EXPECT_EQ(FirefoxSessionAddress({firefox.dir()}), QString());
    firefox.writeInstalls({QStringLiteral("missing")});
    EXPECT_EQ(FirefoxSessionAddress({firefox.dir()}), QString());
    firefox.makeProfile(QStringLiteral("missing"));
    EXPECT_EQ(FirefoxSessionAddress({firefox.dir()}), QString());
    EXPECT_EQ(FirefoxSessionAddress({QStringLiteral("/nonexistent/firefox")}), QString());
}

TEST(FirefoxSession, ProfilesIniNamesTheDefaultTheOlderWayRelativeOrAbsolute)
{
    // Gives the absolute Path case a profile directory outside the fixture root.
    QTemporaryDir elsewhere;
    const struct {
        const char *name;
        QString profiles;
        QString profilePath;
    } cases[] = {
        {"relative",
         QStringLiteral("[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=other\nIsRelative=1\n"
                        "Path=other.profile\n\n[Profile1]\nName=default\nIsRelative=1\nPath=def.profile\n"
                        "Default=1\n"),
         QStringLiteral("def.profile")},
        {"absolute",
         QStringLiteral("[Profile0]\nName=default\nIsRelative=0\nPath=%1\nDefault=1\n").arg(elsewhere.path()),
         elsewhere.path()},
        {"install section", QStringLiteral("[Install4F96D1932A9F858E]\nDefault=inst.profile\nLocked=1\n"),
         QStringLiteral("inst.profile")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FirefoxFixture firefox;
        firefox.writeProfiles(c.profiles);
        const QString decoy = firefox.makeProfile(QStringLiteral("other.profile"));
        firefox.writeSession(decoy, FirefoxFixture::session(QStringLiteral("http://decoy/")));
        const QString profile = firefox.makeProfile(c.profilePath);
        firefox.writeSession(profile, FirefoxFixture::session(Address));
        EXPECT_EQ(FirefoxSessionAddress({firefox.dir()}), Address);
    }
}

// Both profiles are installation defaults, so only the session files' modification times can
// decide.
TEST(FirefoxSession, OfTwoInstallationsTheNewerSessionWins)
{
    FirefoxFixture firefox;
    const QString a = firefox.makeProfile(QStringLiteral("a"));
    const QString b = firefox.makeProfile(QStringLiteral("b"));
    firefox.writeInstalls({QStringLiteral("a"), QStringLiteral("b")});
    firefox.writeSession(a, FirefoxFixture::session(QStringLiteral("http://a/")));
    QFile aged(a + QStringLiteral("/sessionstore-backups/recovery.jsonlz4"));
    ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
    // Backdating by 60 seconds leaves b's freshly written file clearly newer, even if the
    // timestamps are coarse.
    ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    aged.close();
    firefox.writeSession(b, FirefoxFixture::session(QStringLiteral("http://b/")));
    EXPECT_EQ(FirefoxSessionAddress({firefox.dir()}), QStringLiteral("http://b/"));
}
} // namespace
