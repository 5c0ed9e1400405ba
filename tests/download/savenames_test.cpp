/*
 * Checks the pure naming functions, meaning site directories, save names, numbered names and row
 * directories, against the CreateNewDir and CreateNewSubDir settings. The SaveNames fixture
 * removes both keys after each test, so no test sees another's values.
 */
#include <gtest/gtest.h>

#include "core/settingkeys.h"
#include "download/savenames.h"
#include "support/qtprinters.h"

namespace {
class SaveNames : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Removing the keys, rather than saving 0, leaves them unset for whatever test runs next.
        Key::CreateNewDir.remove();
        Key::CreateNewSubDir.remove();
    }
};

TEST_F(SaveNames, SiteDirFollowsTheSettingsAndTheWizard)
{
    struct Case {
        const char *createNewDir;
        const char *createNewSubDir;
        bool wizard;
        const char *address;
        const char *siteDir;
    };
    // The directory depends on both settings together. CreateNewDir 0 gives no directory whatever
    // CreateNewSubDir says. CreateNewDir 1 alone gives just the host. Both give the host plus the
    // path's directories with a trailing slash. A port loses its colon ("host:8080" becomes
    // "host8080"), and slashes in the query make no directories.
    const Case cases[] = {
        {"0", "0", false, "http://host/d1/d2/a.gif", ""},
        {"0", "1", false, "http://host/d1/d2/a.gif", ""},
        {"1", "0", false, "http://host/d1/d2/a.gif", "host"},
        {"1", "1", false, "http://host/d1/d2/a.gif", "host/d1/d2/"},
        {"1", "1", false, "http://host:8080/d1/a.gif?x=/y/z", "host8080/d1/"},
        {"1", "0", false, "http://127.0.0.1:8080/a.gif", "127.0.0.18080"},
        // The wizard always makes per-site directories, and only of the host.
        {"0", "0", true, "http://host/d1/a.gif", "host"},
        {"1", "1", true, "http://host:81/d1/a.gif", "host81"},
        // An address without a host has no directory of its own.
        {"1", "0", false, "a.gif", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        Key::CreateNewDir.save(QString::fromUtf8(c.createNewDir));
        Key::CreateNewSubDir.save(QString::fromUtf8(c.createNewSubDir));
        // The host-only form has no trailing slash, while the host-and-path form always ends in
        // one.
        EXPECT_EQ(SiteDir(QString::fromUtf8(c.address), c.wizard), QString::fromUtf8(c.siteDir));
    }
}

TEST_F(SaveNames, NothingFromAnAddressLeadsOutOfTheDownloadDirectory)
{
    Key::CreateNewDir.save(1);
    Key::CreateNewSubDir.save(1);
    // Any segment that is exactly "." or "..", host or path, becomes "_". For example,
    // "host/../../etc/" turns into "host/_/_/etc/".
    EXPECT_EQ(SiteDir(QStringLiteral("http://../x.gif"), false), QStringLiteral("_/"));
    EXPECT_EQ(SiteDir(QStringLiteral("http://host/../../etc/x.gif"), false), QStringLiteral("host/_/_/etc/"));
    EXPECT_EQ(SiteDir(QStringLiteral("http://host/./a/x.gif"), false), QStringLiteral("host/_/a/"));
    Key::CreateNewSubDir.save(0);
    EXPECT_EQ(SiteDir(QStringLiteral("http://../x.gif"), false), QStringLiteral("_"));
    EXPECT_EQ(SiteDir(QStringLiteral("http://./x.gif"), true), QStringLiteral("_"));

    // The same rule holds for the last segment, which becomes the file name.
    EXPECT_EQ(SaveName(QStringLiteral("http://host/a/..")), QStringLiteral("_"));
    EXPECT_EQ(SaveName(QStringLiteral("http://host/a/.")), QStringLiteral("_"));
    // Ordinary names with dots stay as they are.
    EXPECT_EQ(SaveName(QStringLiteral("http://host/a/..pic.gif")), QStringLiteral("..pic.gif"));
    // Only whole segments are replaced, so "..." and "b..c" stay.
    EXPECT_EQ(HarmlessPath(QStringLiteral("a/.../b..c/")), QStringLiteral("a/.../b..c/"));
}

TEST_F(SaveNames, ControlCharactersNeverReachAName)
{
    Key::CreateNewDir.save(1);
    Key::CreateNewSubDir.save(1);
    const struct {
        QString address;
        const char *saveName;
        const char *siteDir;
    } cases[] = {
        // Cut at the NUL, the name would pass the type test as a picture and be saved as a script.
        {QStringLiteral("http://host/f/ok/evil.sh") + QChar(0) + QStringLiteral(".jpg"), "evil.sh_.jpg", "host/f/ok/"},
        {QStringLiteral("http://host/\x1b[31mred\x07/a\rb\n.gif"), "a_b_.gif", "host/_[31mred_/"},
        {QStringLiteral("http://ho\tst/d\x7f/\u0085x.png"), "_x.png", "ho_st/d_/"},
        // Other characters, also outside Latin-1, stay as they are.
        {QStringLiteral("http://host/grüße/bild €.jpg"), "bild €.jpg", "host/grüße/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(SaveName(c.address), QString::fromUtf8(c.saveName));
        // The same rule applies to the directory part, host included.
        EXPECT_EQ(SiteDir(c.address, false), QString::fromUtf8(c.siteDir));
    }
}

TEST_F(SaveNames, BildNamesGetAJpegExtension)
{
    // ".bild" is matched case-insensitively and gets ".jpeg" appended. A bare "bild" has no dot
    // and stays. With a query kept in the name, the name no longer ends in ".bild". A backslash
    // splits the name like a slash, so "a\b.gif" becomes "b.gif".
    const char *const cases[][2] = {
        {"http://host/foto.bild", "foto.bild.jpeg"},
        {"http://host/FOTO.Bild", "FOTO.Bild.jpeg"},
        {"http://host/bild", "bild"},
        {"http://host/foto.bild?x", "foto.bild?x"},
        {"http://host/.bild", ".bild.jpeg"},
        {"http://host/a\\b.gif", "b.gif"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(SaveName(QString::fromUtf8(c[0])), QString::fromUtf8(c[1]));
    }
}

TEST_F(SaveNames, NumberedNamesPutTheNumberBeforeTheFirstDot)
{
    // The number is padded to three digits and grows past them when needed, as "(1000)" shows.
    EXPECT_EQ(NumberedName(QStringLiteral("pic.gif"), 1), QStringLiteral("pic (001).gif"));
    EXPECT_EQ(NumberedName(QStringLiteral("bild.large.gif"), 2), QStringLiteral("bild (002).large.gif"));
    EXPECT_EQ(NumberedName(QStringLiteral("pic.gif"), 999), QStringLiteral("pic (999).gif"));
    EXPECT_EQ(NumberedName(QStringLiteral("pic.gif"), 1000), QStringLiteral("pic (1000).gif"));
    // The first dot is at position 0, so the number goes in front of the whole name, leading space
    // included.
    EXPECT_EQ(NumberedName(QStringLiteral(".hidden"), 3), QStringLiteral(" (003).hidden"));
}

TEST_F(SaveNames, TheRowDirectoryKeepsBothSlashesOfASubDirectory)
{
    // An empty subdirectory still gives a trailing slash, so a name can be appended directly.
    EXPECT_EQ(RowDirectory(QStringLiteral("/out"), QString()), QStringLiteral("/out/"));
    EXPECT_EQ(RowDirectory(QStringLiteral("/out"), QStringLiteral("host/d1/")), QStringLiteral("/out/host/d1/"));
}
} // namespace
