// The exchange server's parts on their own: the request head's bounds, the hourly shares, the
// client addresses, the texts made safe for a terminal and the notice log's lines.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "server_address.h"
#include "server_entry.h"
#include "server_head.h"
#include "server_noticelog.h"
#include "server_options.h"
#include "server_ratelimit.h"

namespace {
using exchange::HeadScan;
using State = HeadScan::State;

// status is the expected refusal code and 0 for other states; body is the expected Content-Length,
// checked only when the head is complete.
struct HeadCase {
    const char *what;
    std::string bytes;
    State state;
    int status;
    std::size_t body;
};

// Each line is "X-<i>: " followed by length 'v' and CRLF; for example headers(65, 10) makes 65
// lines of 17 or 18 bytes.
std::string headers(int count, std::size_t length)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "X-" + std::to_string(i) + ": " + std::string(length, 'v') + "\r\n";
    return text;
}

std::vector<HeadCase> headCases()
{
    // The table covers these bounds. A head may have 64 lines, and 65 are refused even before the
    // head ends; the four 4300-byte lines make about 17256 bytes. A body of 8192 bytes is allowed
    // and 8193 is not, and 30 digits count as too large (413), not as malformed. The request line
    // "GET /" plus 8176 'a' plus " HTTP/1.1" and CRLF is exactly 8192 bytes and passes. Header
    // names ignore case and values are trimmed, so "content-LENGTH:  12 " gives 12.
    const std::string line = "GET /03/sites.dat HTTP/1.1\r\n";
    return {
        {"a plain request", line + "Host: a\r\n\r\n", State::Complete, 0, 0},
        {"bare line feeds", "GET / HTTP/1.1\nHost: a\n\n", State::Complete, 0, 0},
        {"not yet ended", line + "Host: a\r\n", State::Incomplete, 0, 0},
        {"a body announced", line + "content-LENGTH:  12 \r\n\r\n", State::Complete, 0, 12},
        {"the largest body", line + "Content-Length: 8192\r\n\r\n", State::Complete, 0, 8192},
        {"one byte more", line + "Content-Length: 8193\r\n\r\n", State::Refused, 413, 0},
        {"a length of 30 digits", line + "Content-Length: " + std::string(30, '9') + "\r\n\r\n", State::Refused, 413,
         0},
        {"a length that is no number", line + "Content-Length: 1e3\r\n\r\n", State::Refused, 400, 0},
        {"two lengths that differ", line + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n", State::Refused, 400, 0},
        {"the same length twice", line + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n", State::Complete, 0, 2},
        {"a transfer coding", line + "Transfer-Encoding: chunked\r\n\r\n", State::Refused, 501, 0},
        {"64 header lines", line + headers(64, 10) + "\r\n", State::Complete, 0, 0},
        {"65 header lines", line + headers(65, 10) + "\r\n", State::Refused, 431, 0},
        {"65 header lines, not yet ended", line + headers(65, 10), State::Refused, 431, 0},
        {"a head of 17 KB", line + headers(4, 4300) + "\r\n", State::Refused, 431, 0},
        {"a header line without end", line + "X-A: " + std::string(17000, 'v'), State::Refused, 431, 0},
        {"a request line of 8 KiB", "GET /" + std::string(8192 - 16, 'a') + " HTTP/1.1\r\n\r\n", State::Complete, 0, 0},
        {"a request line over 8 KiB", "GET /" + std::string(8192, 'a') + " HTTP/1.1\r\n\r\n", State::Refused, 414, 0},
        {"a request line without end", "GET /" + std::string(9000, 'a'), State::Refused, 414, 0},
        {"an empty first line", "\r\nGET / HTTP/1.1\r\n\r\n", State::Refused, 400, 0},
        {"a header without colon", line + "Host\r\n\r\n", State::Refused, 400, 0},
        {"a folded header line", line + "X-A: b\r\n c\r\n\r\n", State::Refused, 400, 0},
    };
}

// However the bytes arrive, the head is read the same: whole, split in two, byte by byte.
TEST(ExchangeServerHead, EveryBoundHoldsHoweverTheBytesArrive)
{
    // Default bounds, the ones behind the numbers in the table.
    const exchange::RequestBounds bounds;
    for (const HeadCase &c : headCases()) {
        // Piece sizes: the whole request at once, just over half, and one byte at a time.
        for (std::size_t piece : {c.bytes.size(), c.bytes.size() / 2 + 1, std::size_t(1)}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            exchange::HeadReader reader(bounds);
            HeadScan scan;
            // Each read gets the whole prefix received so far, not only the new piece, just as a
            // buffer fills. The loop ends on the first state that is not Incomplete, or once every
            // byte has been passed.
            for (std::size_t end = piece; scan.state == State::Incomplete; end += piece) {
                scan = reader.read(std::string_view(c.bytes).substr(0, std::min(end, c.bytes.size())));
                if (end >= c.bytes.size())
                    break;
            }
            EXPECT_EQ(scan.state, c.state);
            EXPECT_EQ(scan.status, c.status);
            if (c.state == State::Complete) {
                EXPECT_EQ(scan.bodyBytes, c.body);
                // headBytes runs through the blank line; none of the complete cases carries body
                // bytes in c.bytes, so it equals the whole size.
                EXPECT_EQ(scan.headBytes, c.bytes.size());
            }
        }
    }
}

TEST(ExchangeServerHead, ARequestSentAheadIsLeftForItsTurn)
{
    exchange::HeadReader reader{exchange::RequestBounds()};
    const std::string first = "GET /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
    const HeadScan scan = reader.read(first + "GET /b HTTP/1.1\r\n\r\n");
    ASSERT_EQ(scan.state, State::Complete);
    // Head and body together cover exactly the first request, including "abc", and leave "GET /b
    // ..." unread for the next request.
    EXPECT_EQ(scan.headBytes + scan.bodyBytes, first.size());
    // The reader is reset before the next request; its state from the first head would otherwise
    // carry over.
    reader.reset();
    // "GET /b HTTP/1.1" is 15 bytes, plus two CRLFs, which makes 19.
    EXPECT_EQ(reader.read("GET /b HTTP/1.1\r\n\r\n").headBytes, 19u);
}

TEST(ExchangeServerLimits, AnAddressGetsItsHourlyShareEvenlyRefilled)
{
    // A share of 4 per hour refills one use every 3600 / 4 = 900 seconds, and the value returned
    // is the seconds to wait, 0 when the use is granted.
    exchange::HourlyLimit limit(4);
    const auto start = exchange::HourlyLimit::Clock::now();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(limit.take("192.0.2.1", start), 0) << i;
    EXPECT_EQ(limit.take("192.0.2.1", start), 900) << "a quarter of an hour until the next";
    EXPECT_EQ(limit.take("192.0.2.2", start), 0) << "another address has its own share";
    // After 10 minutes, 600 of the 900 seconds have passed, which leaves 300.
    EXPECT_EQ(limit.take("192.0.2.1", start + std::chrono::minutes(10)), 300);
    EXPECT_EQ(limit.take("192.0.2.1", start + std::chrono::minutes(15)), 0);
    EXPECT_GT(limit.take("192.0.2.1", start + std::chrono::minutes(15)), 0);
    // Two idle hours still allow only 4 uses, the bucket's full size.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(limit.take("192.0.2.1", start + std::chrono::hours(2)), 0) << "never more than one hour's share";
    EXPECT_GT(limit.take("192.0.2.1", start + std::chrono::hours(2)), 0);
}

TEST(ExchangeServerLimits, ForgottenClientsStartAfresh)
{
    exchange::HourlyLimit limit(1);
    const auto start = exchange::HourlyLimit::Clock::now();
    // 3000 different addresses each take their one use.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(limit.take("10.0." + std::to_string(i / 256) + '.' + std::to_string(i % 256), start), 0);
    // After those 3000 entries, the first address is still refused within the hour.
    EXPECT_GT(limit.take("10.0.0.0", start + std::chrono::seconds(2)), 0) << "still counted within the hour";
    const auto later = start + std::chrono::hours(2);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(limit.take("10.1." + std::to_string(i / 256) + '.' + std::to_string(i % 256), later), 0);
    EXPECT_EQ(limit.take("10.0.0.0", later), 0);
}

TEST(ExchangeServerAddress, AnIpv6ClientCountsByItsNetwork)
{
    // An IPv4 address is its own key; an IPv6 address is cut to its first 64 bits and written
    // compressed with "/64", so ::1 becomes ::/64.
    const struct {
        const char *address;
        const char *key;
    } cases[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::ffff", "2001:db8:1:2::/64"},
        {"::1", "::/64"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exchange::ClientKey(c.address), c.key) << c.address;
}

TEST(ExchangeServerEntry, TerminalTextEscapesWhatATerminalWouldActOn)
{
    // ASCII controls and DEL become %XX per byte in uppercase hex, and '%' itself stays. Valid
    // UTF-8 is kept, apart from certain multibyte sequences that are escaped byte by byte next to
    // neighbours that stay as they are. Invalid or cut-off bytes are escaped.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text, 100% and \xc3\xa4\xe2\x82\xac", "plain text, 100% and \xc3\xa4\xe2\x82\xac"},
        {"tab\tline\nreturn\r", "tab%09line%0Areturn%0D"},
        {"esc\x1b[31mdel\x7f", "esc%1B[31mdel%7F"},
        {"c1 \xc2\x80 \xc2\x9f \xc2\xa0", "c1 %C2%80 %C2%9F \xc2\xa0"},
        {"\xe2\x80\xaa\xe2\x80\xae\xe2\x80\xaf", "%E2%80%AA%E2%80%AE\xe2\x80\xaf"},
        {"\xe2\x81\xa5\xe2\x81\xa6\xe2\x81\xa9\xe2\x81\xaa", "\xe2\x81\xa5%E2%81%A6%E2%81%A9\xe2\x81\xaa"},
        {"broken \xff\xc3", "broken %FF%C3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exchange::TerminalText(c.text), c.shown) << c.shown;
}

TEST(ExchangeServerEntry, NoticesAreStoredAsPlainText)
{
    // Entities are decoded only once, so "&amp;lt;" stays "&lt;". Numeric references that are
    // surrogates or out of range, and unknown names, stay as written. Decoded controls are escaped
    // like TerminalText, and an unclosed tag stays as text.
    const struct {
        std::string notice;
        std::string kept;
    } cases[] = {
        {"<br><br><b><u>Neueintrag</u></b>:<br><b>Kategorie</b>: 11<br><b>Beschreibung</b>: A &lt;b&gt;<br>",
         "Neueintrag: | Kategorie: 11 | Beschreibung: A <b>"},
        {"<P>one</p><DIV>two</div><li>three<BR/>four", "one | two | three | four"},
        {"&amp;lt; stays &amp;lt;, &quot;&apos;&nbsp;", "&lt; stays &lt;, \"' "},
        {"&#9731; &#x1F600; &#xD800; &#1114112; &bogus; &",
         "\xe2\x98\x83 \xf0\x9f\x98\x80 &#xD800; &#1114112; &bogus; &"},
        {"&#10;&#x1b;[2J", "%0A%1B[2J"},
        {"<a href=\"javascript:x\">link</a>", "link"},
        {"unclosed <b", "unclosed <b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exchange::NoticeLogText(c.notice), c.kept) << c.notice;
    // Markup with no text left gives no value at all, not an empty line.
    EXPECT_FALSE(exchange::NoticeLogText("<br><b></b>")) << "nothing left to keep";
}

// Each line goes out in one write, whole: a packet socket receives one message per write.
TEST(ExchangeServerNoticeLog, ALineIsWrittenWithOneSystemCall)
{
    int pair[2];
    // SOCK_SEQPACKET keeps message boundaries, so each recv returns exactly what one write sent.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0);
    const std::string line = "2024-05-17T14:30:00Z\t-\t" + std::string(4000, 'n') + '\n';
    EXPECT_TRUE(exchange::WriteWholeLine(pair[0], line));
    EXPECT_TRUE(exchange::WriteWholeLine(pair[0], "second\n"));
    char got[8192];
    // The first recv gets the full 4000-odd-byte line in one message, which proves it went out in
    // a single write.
    EXPECT_EQ(recv(pair[1], got, sizeof got, MSG_DONTWAIT), ssize_t(line.size()));
    EXPECT_EQ(recv(pair[1], got, sizeof got, MSG_DONTWAIT), 7);
    ::close(pair[1]);
    ::close(pair[0]);
    // On a descriptor that is not open, the write fails, and the function returns false.
    EXPECT_FALSE(exchange::WriteWholeLine(-1, line)) << "a line that did not go out is reported";
}

TEST(ExchangeServerOptions, TheOperatorsNewOptionsAreRead)
{
    // arguments is taken by value and outlives the parse, so the char pointers into its strings
    // stay valid; the program name and the required "--data d" are put in front of each set.
    const auto parse = [](std::vector<std::string> arguments, std::string &error) {
        arguments.insert(arguments.begin(), {"vantrel-exchange-server", "--data", "d"});
        std::vector<char *> argv;
        for (std::string &a : arguments)
            argv.push_back(a.data());
        return exchange::ParseServerOptions(int(argv.size()), argv.data(), error);
    };
    std::string error;
    auto o = parse({"--remove", "3", "4", "5"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->ids, (std::vector<long long>{3, 4, 5}));
    o = parse({"--reject-all-pending", "--match", "*x*", "--newer-than", "90m", "--older-than", "2d"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->filter.addressPattern, "*x*");
    // 90m is 90 × 60 = 5400 seconds and 2d is 2 × 86400 = 172800.
    EXPECT_EQ(o->filter.newerThanSeconds, 5400);
    EXPECT_EQ(o->filter.olderThanSeconds, 172800);
    o = parse({"--submissions-per-hour", "5", "--notices-per-hour", "6", "--log-addresses", "--connections", "50",
               "--connections-per-address", "2", "--request-timeout", "3"},
              error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->routes.submissionsPerHour, 5);
    EXPECT_EQ(o->routes.noticesPerHour, 6);
    EXPECT_TRUE(o->routes.keepAddresses);
    EXPECT_EQ(o->front.connections, 50);
    EXPECT_EQ(o->front.connectionsPerAddress, 2);
    // The request timeout is given in seconds and kept in milliseconds.
    EXPECT_EQ(o->front.requestTimeoutMs, 3000);

    // The wrong sets are: --remove with no id, a non-numeric id, id 0, a filter with no command,
    // the unknown unit "w", a negative age, a zero share, a zero timeout and two commands at once.
    for (const std::vector<std::string> &wrong :
         std::vector<std::vector<std::string>>{{"--remove"},
                                               {"--remove", "3", "x"},
                                               {"--approve", "0"},
                                               {"--newer-than", "1h"},
                                               {"--pending", "--older-than", "1w"},
                                               {"--pending", "--newer-than", "-1"},
                                               {"--submissions-per-hour", "0"},
                                               {"--request-timeout", "0"},
                                               {"--pending", "--reject-all-pending"}}) {
        SCOPED_TRACE(wrong.front() + ' ' + (wrong.size() > 1 ? wrong.at(1) : std::string()));
        error.clear();
        EXPECT_FALSE(parse(wrong, error));
        EXPECT_FALSE(error.empty());
    }
}
} // namespace
