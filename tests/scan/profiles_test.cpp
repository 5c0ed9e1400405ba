/*
 * Tests for extension matching. PatternMatches is checked against wildcard rules on its own.
 * IsSupportedFile is then checked through the ScanTest fixture: the Key::FileFormatProfile setting
 * picks which stored list applies, Key::SupportedFormats(0) holds a user list, and the second
 * argument set to true makes the check use the picture list whatever the profile says.
 */
#include <gtest/gtest.h>

#include "scan/profiles.h"
#include "scantest.h"

namespace {
// Turns a UTF-8 literal into a QString, so that each case can be written as a plain C string.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(Profiles, PatternsMatchCharacterByCharacter)
{
    struct Case {
        const char *text;
        const char *pattern;
        bool matches;
    };
    // Matching is case-sensitive and covers the whole text. ? takes exactly one character, # takes
    // one digit, and [..] takes one character of a set in which a hyphen is literal ("tbf" fails
    // "t[a-c]f"). A [ that is never closed matches itself. * takes any run, even an empty one, and
    // must backtrack: in "abcabd" against "*abd", the first "ab" is skipped.
    const Case cases[] = {
        {"jpg", "jpg", true},      {"jpg", "JPG", false},
        {"jpeg", "jpg", false},    {"jpg?x=1", "jpg", false},
        {"jpg?x=1", "jpg*", true}, {"jpg", "*", true},
        {"", "*", true},           {"", "?", false},
        {"jpg", "j?g", true},      {"jg", "j?g", false},
        {"mp3", "mp#", true},      {"mpx", "mp#", false},
        {"r01", "r##", true},      {"tif", "ti[fg]", true},
        {"tig", "ti[fg]", true},   {"tih", "ti[fg]", false},
        {"t-f", "t[a-]f", true},   {"tbf", "t[a-c]f", false},
        {"[x", "[x", true},        {"abcabd", "*abd", true},
        {"abcab", "*abd", false},  {"photo.tar.gz", "*.*.gz", true},
        {"a*b", "a*b", true},      {"axxb", "a**b", true},
        {"ab", "a*b*", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
        EXPECT_EQ(PatternMatches(s(c.text), s(c.pattern)), c.matches);
    }
}

class ProfilesTest : public ScanTest
{
};

TEST_F(ProfilesTest, TheLowerCasedExtensionMustFitAnEntryOfTheActiveList)
{
    struct Case {
        const char *address;
        bool supported;
    };
    // The extension is lower-cased before matching, so "Bild.JPG" counts. A query string stays
    // part of the extension, so "jpg?x=1" fits no plain "jpg" entry. Names without a dot, such as
    // "photo", have no extension to match, and "host.xy" is not taken from the host name.
    const Case cases[] = {
        {"http://host/a/Bild.JPG", true},  {"http://host/a/b.jpeg", true},       {"http://host/a/b.jpg?x=1", false},
        {"http://host/movie.mpeg", false}, {"http://host.xy/pics/photo", false}, {"http://host/photo", false},
        {"http://host/a.tar.gz", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsSupportedFile(s(c.address), false), c.supported);
    }
}

TEST_F(ProfilesTest, EachProfileHasItsOwnList)
{
    // Each profile number selects its own list. Profile 6 gives an empty active list, which
    // supports nothing, and a stored value that is not a number supports nothing either.
    Key::FileFormatProfile.save(2);
    EXPECT_TRUE(IsSupportedFile(s("http://host/movie.mpeg"), false));
    EXPECT_FALSE(IsSupportedFile(s("http://host/a.jpg"), false));
    Key::FileFormatProfile.save(4);
    EXPECT_TRUE(IsSupportedFile(s("http://host/a.tar.GZ"), false));
    Key::FileFormatProfile.save(6);
    EXPECT_EQ(ActiveExtensionList(false), QString());
    EXPECT_FALSE(IsSupportedFile(s("http://host/a.jpg"), false));
    Key::FileFormatProfile.save(s("x"));
    EXPECT_FALSE(IsSupportedFile(s("http://host/a.jpg"), false));
}

TEST_F(ProfilesTest, StoredListsAreSplitAtBarsAndPieceZeroIsIgnored)
{
    // Only the pieces after the first bar count. "jpg|gif" therefore supports gif but not jpg. In
    // "|JPG|jpg*", JPG never fits a lower-cased extension, but jpg* takes "jpg?x=1". "|*" takes
    // any extension, yet still needs one.
    Key::SupportedFormats(0)->save(s("jpg|gif"));
    EXPECT_FALSE(IsSupportedFile(s("http://host/a.jpg"), false));
    EXPECT_TRUE(IsSupportedFile(s("http://host/a.gif"), false));
    Key::SupportedFormats(0)->save(s("|JPG|jpg*"));
    EXPECT_TRUE(IsSupportedFile(s("http://host/b.jpg?x=1"), false));
    Key::SupportedFormats(0)->save(s("|*"));
    EXPECT_TRUE(IsSupportedFile(s("http://host/anything.xyz"), false));
    EXPECT_FALSE(IsSupportedFile(s("http://host/no-extension"), false));
}

TEST_F(ProfilesTest, TheWizardAlwaysUsesThePictureList)
{
    // With the wizard flag set, neither profile 4 nor the user list changes the answer: zip stays
    // unsupported and jpg and png stay supported.
    Key::FileFormatProfile.save(4);
    EXPECT_FALSE(IsSupportedFile(s("http://host/a.zip"), true));
    EXPECT_TRUE(IsSupportedFile(s("http://host/a.png"), true));
    Key::FileFormatProfile.save(0);
    Key::SupportedFormats(0)->save(s("|zip"));
    EXPECT_TRUE(IsSupportedFile(s("http://host/a.jpg"), true));
    EXPECT_FALSE(IsSupportedFile(s("http://host/a.zip"), true));
}
} // namespace
