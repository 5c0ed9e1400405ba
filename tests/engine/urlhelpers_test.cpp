/*
 * Table tests for the text helpers that split an address into file name, server, directory path
 * and extension, and for ResolveParentDirs, which removes ".." steps. Each table entry runs under
 * SCOPED_TRACE, so a failure names its input. The last test checks that the pieces rebuild the
 * address they came from, which ties the helpers' rules together.
 */
#include <gtest/gtest.h>

#include "support/qtprinters.h"

#include "engine/urlhelpers.h"

namespace {
// An input and its single expected result, shared by the helpers that return a plain string.
struct Case {
    const char *input;
    const char *expected;
};

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(UrlHelpers, GetFileNameIsTheTextAfterTheLastSlash)
{
    // The cut is at the last slash or backslash, even one inside a query: "show.php?dir=/x/y"
    // gives "y". Text with no slash comes back whole, and a trailing slash gives "".
    const Case cases[] = {
        {"http://host/a/b.jpg", "b.jpg"},
        {"http://host/", ""},
        {"http://host", "host"},
        {"http://host/p.gif?x=1", "p.gif?x=1"},
        {"http://host/show.php?dir=/x/y", "y"},
        {"C:\\pics\\a.jpg", "a.jpg"},
        {"a.jpg", "a.jpg"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(GetFileName(s(c.input)), s(c.expected));
    }
}

TEST(UrlHelpers, GetServerNameGivesSchemeAndHostOrTheHostAlone)
{
    struct ServerCase {
        const char *input;
        const char *withScheme;
        const char *hostOnly; // nullptr: no host can be taken
    };
    const ServerCase cases[] = {
        {"http://host/pics/a.jpg", "http://host/", "host"},
        {"http://host", "http://host/", "host"},
        {"http://host/", "http://host/", "host"},
        {"http://host:8080/x", "http://host:8080/", "host:8080"},
        {"http://host?x=1", "http://host?x=1/", "host?x=1"},
        {"http:\\\\host\\a\\b.jpg", "http://host/", "host"},
        {"host/a.jpg", "host/a.jpg/", nullptr},
        {"host", "host/", nullptr},
        {"", "", ""},
    };
    for (const ServerCase &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(GetServerName(s(c.input), false), s(c.withScheme));
        const std::optional<QString> host = GetServerName(s(c.input), true);
        if (c.hostOnly)
            EXPECT_EQ(host, s(c.hostOnly));
        else
            EXPECT_FALSE(host.has_value());
    }
}

TEST(UrlHelpers, GetURLPathKeepsTheDirectoryWithoutTheQuery)
{
    struct PathCase {
        const char *input;
        const char *path;
        const char *noScheme;
    };
    const PathCase cases[] = {
        {"http://host/a/b.jpg", "http://host/a/", "host/a/"},
        {"http://host/a/page.php?dir=/x/y", "http://host/a/", "host/a/"},
        {"http://host/dir", "http://host/", "host/"},
        {"http://host/dir/", "http://host/dir/", "host/dir/"},
        // With three pieces or fewer the scheme stays, whatever the flag.
        {"http://host", "http://host/", "http://host/"},
        {"http://host?x=/a/b", "http://host/", "http://host/"},
        {"host/a.jpg", "host/a.jpg/", "host/a.jpg/"},
        {"http:\\\\host\\a\\b.jpg", "http://host/a/", "host/a/"},
        {"", "", ""},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(GetURLPath(s(c.input), false), s(c.path));
        EXPECT_EQ(GetURLPath(s(c.input), true), s(c.noScheme));
    }
}

TEST(UrlHelpers, GetFileExtensionIsTheLowerCasedTailFromTheLastDot)
{
    // The extension starts at the last dot anywhere in the text and is lower-cased. A dot in the
    // host gives ".xy/pics/photo", and a query stays attached.
    const Case cases[] = {
        {"Bild.JPG", ".jpg"},
        {"a.tar.GZ", ".gz"},
        {"http://host/p.gif?x=1", ".gif?x=1"},
        {"http://host.xy/pics/photo", ".xy/pics/photo"},
        {"http://host/a.", "."},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(GetFileExtension(s(c.input)), s(c.expected));
    }
    // With no dot at all there is no extension, which is different from the empty string returned
    // for empty input.
    EXPECT_FALSE(GetFileExtension(s("http://host/photo")).has_value());
}

TEST(UrlHelpers, ResolveParentDirsRemovesEachParentStep)
{
    // Each ".." removes itself and the segment before it, while "." segments stay. With a scheme
    // and a host, extra ".." at the root are dropped. Without them, an unmatched ".." is kept
    // ("x/../../y" gives "../y") and a leading "/../" goes away entirely.
    const Case cases[] = {
        {"http://host/a/b/../x.jpg", "http://host/a/x.jpg"},
        {"http://host/a/b/../../x.jpg", "http://host/x.jpg"},
        {"http://host/a/b.jpg", "http://host/a/b.jpg"},
        {"http://host/a/./b/../x.jpg", "http://host/a/./x.jpg"},
        // Never above the root of an address with a scheme and a host.
        {"http://host/../x.jpg", "http://host/x.jpg"},
        {"http://host/a/../../x.jpg", "http://host/x.jpg"},
        {"https://host:8080/../../a/../x.jpg", "https://host:8080/x.jpg"},
        // Without a scheme the text rule alone decides.
        {"/../x.jpg", "x.jpg"},
        {"a/b/../c", "a/c"},
        {"../x.jpg", "../x.jpg"},
        {"x/../../y", "../y"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ResolveParentDirs(s(c.input)), s(c.expected));
    }
}

TEST(UrlHelpers, ThePiecesOfAnAddressPutItBackTogether)
{
    // A download is saved by its directories and its file name, and a page's references resolve
    // against its path and its server: the pieces must make up the address they were taken from.
    const char *addresses[] = {"http://host/a/b.jpg",     "https://host:8080/a/b/c/d.gif", "http://host/dir/",
                               "http:\\\\host\\a\\b.jpg", "http://host/a/../b.jpg",        "ftp://h/x/y/z"};
    for (const char *text : addresses) {
        SCOPED_TRACE(text);
        const QString address = s(text);
        // The helpers return slashes, so the original is compared with its backslashes replaced.
        const QString slashed = QString(address).replace(u'\\', u'/');
        const QString path = GetURLPath(address, false);
        EXPECT_EQ(path + GetFileName(address), slashed);
        EXPECT_TRUE(path.startsWith(GetServerName(address, false).value_or(QStringLiteral("<none>"))));
        EXPECT_EQ(GetServerName(address, true), path.section(u'/', 2, 2));
        // The noScheme path must equal the full path minus everything up to and including its
        // first "//".
        EXPECT_EQ(GetURLPath(address, true), path.mid(path.indexOf(QLatin1String("//")) + 2));
    }
}
} // namespace
