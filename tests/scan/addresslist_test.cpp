/*
 * Tests NormaliseAddressList, which splits a text at semicolons, trims each entry and completes it
 * to an address. It stops at the first entry it cannot complete and reports that entry in
 * invalidEntry. AppendSlashAfterDomain is also tested with two domain lists, StartAddressDomains
 * and LinkDomains, which differ in which endings gain a slash.
 */
#include <gtest/gtest.h>

#include "support/qtprinters.h"

#include "scan/addresslist.h"

namespace {
// Reads a UTF-8 literal into a QString, so the non-ASCII and plain expectations are all built the
// same way.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(AddressList, EachEntryIsCompletedToAnAddress)
{
    struct Case {
        const char *entry;
        const char *address;
    };
    const Case cases[] = {
        // Domain rule, then the scheme in front.
        {"host.de", "http://host.de/"},
        {"www.host.com", "http://www.host.com/"},
        {"host.de/", "http://host.de/"},
        {"host.uk", "http://host.uk/"},
        // Only exact lower case counts, for the ending and for the scheme.
        {"host.DE", "http://host.DE"},
        {"HTTP://host.xy/a.htm", "http://HTTP://host.xy/a.htm"},
        {"host.de?x=1", "http://host.de?x=1"},
        // Directory rule: no dot in the last six characters.
        {"host.xy/pics", "http://host.xy/pics/"},
        {"http://host/gallery", "http://host/gallery/"},
        {"http://host/page.htm", "http://host/page.htm"},
        {"http://host.xy/show.php?id=3", "http://host.xy/show.php?id=3"},
        {"http://host.xy/a=b", "http://host.xy/a=b"},
        {"https://host.xy/", "https://host.xy/"},
        {"file:///tmp/page", "file:///tmp/page/"},
        // Spaces around the entry go, backslashes become slashes.
        {"  http:\\\\host\\dir  ", "http://host/dir/"},
        // A user name that is a mail address keeps only the later "@".
        {"http://me@mail.xy:pw@host.xy/", "http://me%40mail.xy:pw@host.xy/"},
        {"http://a@@host.xy/", "http://a%40%40host.xy/"},
        {"http://a@b@c@host.xy/", "http://a%40b@c@host.xy/"},
        {"http://user@host.xy/", "http://user@host.xy/"},
    };
    // For example, in "host.xy/pics" the last six characters "y/pics" contain no dot, so a slash
    // is added. In "page.htm" the last six, "ge.htm", contain one, so no slash is added.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        const AddressList list = NormaliseAddressList(s(c.entry));
        // Each single entry must be accepted, so an entry that is wrongly refused fails here
        // before its address is compared.
        ASSERT_FALSE(list.invalidEntry.has_value());
        EXPECT_EQ(list.addresses, QStringList{s(c.address)});
    }
}

TEST(AddressList, EntriesAreSplitAtSemicolons)
{
    const AddressList list = NormaliseAddressList(s(" http://a.xy/ ; http://b.xy/"));
    EXPECT_FALSE(list.invalidEntry.has_value());
    EXPECT_EQ(list.addresses, (QStringList{s("http://a.xy/"), s("http://b.xy/")}));
    // Joining with ';' gives the trimmed, completed entries without the spaces that were around
    // them.
    EXPECT_EQ(list.addresses.join(u';'), s("http://a.xy/;http://b.xy/"));
}

TEST(AddressList, AnEmptyTextHasNoEntries)
{
    // A null text yields neither addresses nor an invalid entry. A text of spaces, by contrast,
    // reports an empty invalid entry.
    const AddressList list = NormaliseAddressList(QString());
    EXPECT_TRUE(list.addresses.isEmpty());
    EXPECT_FALSE(list.invalidEntry.has_value());
}

TEST(AddressList, TheFirstInvalidEntryStopsTheWholeList)
{
    struct Case {
        const char *text;
        const char *invalid;
    };
    const Case cases[] = {
        {"host.xy;x", "x"},
        {"a.xy", "a.xy"},
        {"http://a.xy/;", ""},
        {"  ", ""},
        {"http://", "http://"},
        {" https:// ", "https://"},
        {"http://a.xy/;ab\\c;zz", "ab/c"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const AddressList list = NormaliseAddressList(s(c.text));
        // The reported entry is trimmed and has its backslashes turned into slashes, so "ab\c"
        // becomes "ab/c". Entries after the first invalid one are never looked at, so "zz" is not
        // reported, and a trailing semicolon yields an empty entry that is invalid.
        EXPECT_EQ(list.invalidEntry, s(c.invalid));
    }
}

TEST(AddressList, LinksGainASlashOnlyAfterTheirShorterListOfDomains)
{
    struct Case {
        const char *value;
        const char *forStart;
        const char *forLink;
    };
    const Case cases[] = {
        {"http://host.com", "http://host.com/", "http://host.com/"},
        {"http://host.au", "http://host.au/", "http://host.au/"},
        {"http://host.es", "http://host.es/", "http://host.es"},
        {"http://host.uk", "http://host.uk/", "http://host.uk"},
        {"http://host.fr", "http://host.fr/", "http://host.fr"},
        {"http://x.de/a.php?h=x.de", "http://x.de/a.php?h=x.de", "http://x.de/a.php?h=x.de"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        QString start = s(c.value);
        // For start addresses, .es, .uk and .fr gain a slash but for links they do not, while .com
        // and .au gain it in both. An ending that appears only in the query, as in "?h=x.de", adds
        // nothing.
        AppendSlashAfterDomain(start, StartAddressDomains);
        EXPECT_EQ(start, s(c.forStart));
        QString link = s(c.value);
        AppendSlashAfterDomain(link, LinkDomains);
        EXPECT_EQ(link, s(c.forLink));
    }
}
} // namespace
