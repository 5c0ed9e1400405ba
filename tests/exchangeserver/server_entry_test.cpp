/*
 * Checks the exchange server's input handling. ParseSubmission turns "address*description***" into
 * a Site only when the address is an http or https address with a host and no blanks, and the
 * description is valid UTF-8 of at most 80 characters with no star, control or bidirectional mark.
 * IsCategory accepts only two-digit categories from 01 to 15. SitesListText writes one
 * "address*description" line per site. NoticeLogText turns a notice into a single escaped log line
 * or rejects it. ParseServerOptions defaults to loopback on port 8080 unless --listen is given.
 */
#include <gtest/gtest.h>

#include "server_entry.h"
#include "server_options.h"

namespace {
using exchange::Site;

TEST(ExchangeServerEntry, SubmissionsAreCheckedBeforeTheyAreKept)
{
    // 80 characters is the largest description accepted; the case with one more is rejected.
    const std::string long80(80, 'a');
    const struct {
        std::string parameter;
        bool taken;
        const char *why;
    } cases[] = {
        {"http://a.example/*Nice pictures***", true, "the form the program sends"},
        {"https://a.example/x?y=1&z=2#top*Pictures & <more>***", true, "any text but a star in the description"},
        {"HTTP://A.example/*x***", true, "a scheme in capitals"},
        {"http://a.example/*x**", false, "without the closing stars"},
        {"http://a.example/*" + long80 + "***", true, "80 characters of description"},
        {"http://a.example/*" + long80 + "a***", false, "81 characters"},
        {"http://a.example/*\xc3\xa4\xc3\xb6\xc3\xbc***", true, "umlauts count as one character each"},
        {"http://a.example/" + std::string(2000, 'x') + "*x***", false, "an address over its bound"},
        {"http://a.example/****", true, "no description"},
        {"http://a.example/***", false, "no field separator"},
        {"*no address***", false, "no address"},
        {"javascript:alert(1)*x***", false, "not a web address"},
        {"file:///etc/passwd*x***", false, "not a web address"},
        {"http:///path*x***", false, "no host"},
        {"http://a.example/a b*x***", false, "a blank in the address"},
        {"http://a.example/a*b*c***", false, "a star in the description would add a field"},
        {"http://a.example/*line\nbreak***", false, "a line feed would add a line"},
        {"http://a.example/*tab\tin***", false, "control characters"},
        {std::string("http://a.example/*nul") + '\0' + "***", false, "a NUL"},
        {"http://a.example/*\xff\xfe***", false, "not UTF-8"},
        {"http://a.example/*\xed\xa0\x80***", false, "an encoded surrogate"},
        {"http://a.example/*\xc0\xaf***", false, "an overlong form"},
        {"http://a.example/*next\xc2\x85line***", false, "a C1 control"},
        {"http://a.example/\xe2\x80\xae*x***", false, "a right-to-left override in the address"},
        {"http://a.example/*\xe2\x81\xa9***", false, "a bidirectional isolate"},
        {"http://a.example/*\xc2\xa0\xe2\x80\xaf***", true, "other spaces above U+007F"},
        {"", false, "nothing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Only acceptance is checked here; the fields of a parsed Site are checked below.
        EXPECT_EQ(exchange::ParseSubmission(c.parameter).has_value(), c.taken);
    }
    const std::optional<Site> site = exchange::ParseSubmission("http://a.example/p*Pictures & <more>***");
    ASSERT_TRUE(site);
    EXPECT_EQ(site->address, "http://a.example/p");
    // Markup characters in the description are kept as sent, not escaped.
    EXPECT_EQ(site->description, "Pictures & <more>");
}

TEST(ExchangeServerEntry, CategoriesAreOneToFifteenInTwoDigits)
{
    // Exactly two digits from 01 to 15: "1", "001", "00" and "16" all fail.
    for (const char *good : {"01", "09", "10", "15"})
        EXPECT_TRUE(exchange::IsCategory(good)) << good;
    for (const char *bad : {"00", "16", "1", "001", "ab", "-1", "admin", ""})
        EXPECT_FALSE(exchange::IsCategory(bad)) << bad;
}

TEST(ExchangeServerEntry, AListEndsEveryLineWithALineFeed)
{
    // An empty list gives empty text, and an empty description still gives "address*" and its line
    // feed.
    EXPECT_EQ(exchange::SitesListText({}), "");
    EXPECT_EQ(exchange::SitesListText({{"http://a/", "A"}, {"http://b/", ""}}), "http://a/*A\nhttp://b/*\n");
}

TEST(ExchangeServerEntry, NoticesBecomeOneHarmlessLogLine)
{
    // Tags are removed whole, attributes included, so only "Adresse: " is left.
    EXPECT_EQ(exchange::NoticeLogText("<b>Adresse</b>: <a href=\"x\">"), "Adresse: ");
    // A line feed and ESC become %0A and %1B, so the notice stays on one line. Backslash and
    // printable text pass unchanged.
    EXPECT_EQ(exchange::NoticeLogText("two\nlines\x1b[2J\\"), "two%0Alines%1B[2J\\");
    EXPECT_FALSE(exchange::NoticeLogText(""));
    // Empty text, text over MaxNoticeBytes and text that is not UTF-8 give no log line.
    EXPECT_FALSE(exchange::NoticeLogText(std::string(exchange::MaxNoticeBytes + 1, 'x')));
    EXPECT_FALSE(exchange::NoticeLogText("\xff"));
}
TEST(ExchangeServerOptions, ItServesOnLoopbackUnlessToldOtherwise)
{
    std::string error;
    // Writable char arrays are used because ParseServerOptions takes argv as char *[], as main
    // receives it.
    char program[] = "vantrel-exchange-server", data[] = "--data", dir[] = "d", listen[] = "--listen",
         address[] = "[::1]:0";
    char *plain[] = {program, data, dir};
    const std::optional<exchange::ServerOptions> served = exchange::ParseServerOptions(3, plain, error);
    ASSERT_TRUE(served) << error;
    EXPECT_EQ(served->action, exchange::ServerOptions::Action::Serve);
    EXPECT_EQ(served->host, "127.0.0.1");
    EXPECT_EQ(served->port, 8080);
    char *elsewhere[] = {program, data, dir, listen, address};
    const std::optional<exchange::ServerOptions> told = exchange::ParseServerOptions(5, elsewhere, error);
    ASSERT_TRUE(told) << error;
    // "[::1]:0" gives the IPv6 host without its brackets and port 0.
    EXPECT_EQ(told->host, "::1");
    EXPECT_EQ(told->port, 0);
}
} // namespace
