// vantrel-exchange-server against clients that try to exhaust or abuse it: a server process on
// 127.0.0.1, its clients raw connections from loopback addresses of their own.
#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#include "support/exchangeserverprocess.h"

namespace {
// Builds a complete GET request that carries its own Host header and asks the server, through
// Connection: close, to end the connection after this one answer.
QByteArray get(const QByteArray &target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

// Percent-encodes the text as UTF-8 but leaves '*' as it is, since '*' separates the fields of a
// submission parameter; for example "a b*c" becomes "a%20b*c" and ':' and '/' become %3A and %2F.
QByteArray parameter(const QByteArray &text)
{
    return QUrl::toPercentEncoding(QString::fromUtf8(text), "*");
}

QByteArray submission(const QByteArray &address, const QByteArray &description = "x")
{
    return get("/03/script.php?parameter=" + parameter(address + '*' + description + "***"));
}

// Builds a notice: the text goes, percent-encoded, as the one parameter of /admin/script.php.
QByteArray notice(const QByteArray &text)
{
    return get("/admin/script.php?parameter=" + parameter(text));
}

// Returns the mode's permission bits, including the setuid, setgid and sticky bits kept by the
// 07777 mask, or -1 when stat fails, so a path that cannot be read never equals 0600 or 0700.
int permissions(const QString &path)
{
    struct stat info {
    };
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The exchange's database, opened beside the server as another program would.
class Database
{
public:
    // Opens exchange.sqlite in the server's data directory through a connection of its own, so a
    // test can insert rows or hold a lock while the server process keeps running.
    explicit Database(const QString &dataPath)
    {
        sqlite3_open(QFile::encodeName(dataPath + QStringLiteral("/exchange.sqlite")).constData(), &m_db);
    }
    ~Database() { sqlite3_close(m_db); }
    // Runs the SQL with no row callback and no error text; true only on SQLITE_OK, so ASSERT_TRUE
    // around it stops a test whose setup statement did not take.
    bool run(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    // Null until sqlite3_open sets it; sqlite3_close treats a null handle as a no-op.
    sqlite3 *m_db = nullptr;
};

// Each malformed or oversized request must get its own status, and a plain request afterwards must
// still get 200, so no refusal stops the server.
TEST(ExchangeServerHostile, RequestsBeyondTheirBoundsAreRefusedBeforeTheyAreRead)
{
    ExchangeServerProcess server;
    ASSERT_TRUE(server.start());
    // 200 header lines, well past the 64 lines that the parts test allows.
    QByteArray manyHeaders = "GET /03/sites.dat HTTP/1.1\r\n";
    for (int i = 0; i < 200; ++i)
        manyHeaders += "X-Line: " + QByteArray::number(i) + "\r\n";
    // Five lines of about 4 KB make a head near 20 KB, above the 17 KB head that the parts test
    // already sees refused.
    QByteArray longHeaders = "GET /03/sites.dat HTTP/1.1\r\n";
    for (int i = 0; i < 5; ++i)
        longHeaders += "X-Long: " + QByteArray(4000, 'b') + "\r\n";
    // The first case announces 268435456 bytes (256 MiB) and sends none of them, so its 413 can
    // only come from the head; the small body, the chunked coding (501) and the two unequal
    // lengths (400) follow the same rules that the parts test checks on the head reader.
    const struct {
        const char *what;
        QByteArray request;
        int status;
    } cases[] = {
        {"a body beyond its bound, refused on its head alone",
         "POST /03/sites.dat HTTP/1.1\r\nHost: x\r\nContent-Length: 268435456\r\n\r\n", 413},
        {"a small body is read and the request served",
         "GET /03/sites.dat HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\nConnection: close\r\n\r\n0123456789", 200},
        {"200 header lines", manyHeaders + "\r\n", 431},
        {"headers of 20 KB", longHeaders + "\r\n", 431},
        {"a header line that does not end", "GET /03/sites.dat HTTP/1.1\r\nX-Endless: " + QByteArray(20000, 'c'), 431},
        {"a request line beyond its bound", "GET /" + QByteArray(9000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"a body of unknown length", "POST /03/sites.dat HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",
         501},
        {"two different lengths", "GET /03/sites.dat HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case goes out on a fresh connection, so a refusal that ends one connection cannot
        // change the answer to the next case.
        const QByteArray answer = RawExchange(server.port(), c.request);
        // On a mismatch, the first 200 bytes of the answer are printed to show what came back
        // instead.
        EXPECT_EQ(StatusOf(answer), c.status) << answer.left(200).toStdString();
    }
    EXPECT_EQ(StatusOf(RawExchange(server.port(), get("/03/sites.dat"))), 200) << "still serving";
}

TEST(ExchangeServerHostile, TwoHundredSlowClientsDoNotHoldUpANormalRequest)
{
    ExchangeServerProcess server;
    ASSERT_TRUE(server.start());
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        const QByteArray from = "127.0.1." + QByteArray::number(1 + i / 10);
        slow.push_back(std::make_unique<RawConnection>(server.port(), from.constData()));
        ASSERT_TRUE(slow.back()->send("GET /03/si"));
    }
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StatusOf(RawExchange(server.port(), get("/03/sites.dat"), "127.0.0.1", 3000)), 200);
        for (auto &c : slow)
            c->send("t");
    }
}

TEST(ExchangeServerHostile, ASlowOrIdleClientIsCutOffAtItsTimeLimit)
{
    ExchangeServerProcess server;
    // The limit is given in seconds; the options test shows that 3 becomes 3000 ms, so 1 here
    // means one second.
    ASSERT_TRUE(server.start({QStringLiteral("--request-timeout"), QStringLiteral("1")}));
    RawConnection started(server.port()), idle(server.port());
    ASSERT_TRUE(started.send("GET /03/sites.dat HTTP/1.1\r\nHost: 127.0."));
    // The connection that has begun its head gets 408 within 5 s, while the one that never sent
    // anything only has to be closed.
    EXPECT_EQ(StatusOf(started.receive(5000)), 408);
    EXPECT_TRUE(idle.closedWithin(5000));
}

TEST(ExchangeServerHostile, ConnectionsAreBoundedPerAddressAndInTotal)
{
    ExchangeServerProcess server;
    // At most 3 connections from one address and 6 in all.
    ASSERT_TRUE(server.start({QStringLiteral("--connections-per-address"), QStringLiteral("3"),
                              QStringLiteral("--connections"), QStringLiteral("6")}));
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(std::make_unique<RawConnection>(server.port(), "127.0.1.1"));
    RawConnection oneTooMany(server.port(), "127.0.1.1");
    EXPECT_TRUE(oneTooMany.closedWithin(3000));
    EXPECT_FALSE(held.front()->closedWithin(200));
    // Only 4 of the 6 slots are in use here, so a request from another address is still answered.
    EXPECT_EQ(StatusOf(RawExchange(server.port(), get("/03/sites.dat"), "127.0.1.2")), 200) << "another address";

    // Every slot taken: the connection that has waited longest for its request makes room.
    for (int i = 0; i < 3; ++i)
        held.push_back(std::make_unique<RawConnection>(server.port(), "127.0.1.3"));
    EXPECT_EQ(StatusOf(RawExchange(server.port(), get("/03/sites.dat"), "127.0.1.4")), 200);
    EXPECT_TRUE(held.front()->closedWithin(3000));
    EXPECT_FALSE(held.back()->closedWithin(200));
}

TEST(ExchangeServerHostile, EachAddressHasAnHourlyShareOfSubmissionsAndNotices)
{
    ExchangeServerProcess server;
    ASSERT_TRUE(server.start({QStringLiteral("--submissions-per-hour"), QStringLiteral("3"),
                              QStringLiteral("--notices-per-hour"), QStringLiteral("2")}));
    const struct {
        QByteArray request;
        const char *from;
        int status;
    } cases[] = {
        {submission("http://a1.example/"), "127.0.0.1", 200},
        {submission("http://a2.example/"), "127.0.0.1", 200},
        {submission("http://a3.example/"), "127.0.0.1", 200},
        {submission("http://a4.example/"), "127.0.0.1", 429},
        {submission("http://b1.example/"), "127.0.0.2", 200},
        {notice("one"), "127.0.0.1", 200},
        {notice("two"), "127.0.0.1", 200},
        {notice("three"), "127.0.0.1", 429},
        {notice("four"), "127.0.0.2", 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        const QByteArray answer = RawExchange(server.port(), c.request, c.from);
        EXPECT_EQ(StatusOf(answer), c.status);
        // Retry-After must carry a positive number exactly when the answer is 429, and be absent
        // or non-positive otherwise.
        EXPECT_EQ(HeaderOf(answer, "Retry-After").toInt() > 0, c.status == 429);
    }
    // Refused requests leave nothing behind: 3 + 1 submissions are waiting and 2 + 1 notices are
    // logged.
    EXPECT_EQ(server.pending().size(), 4);
    EXPECT_EQ(server.notices().size(), 3);
}

TEST(ExchangeServerHostile, TheOperatorTakesWaitingEntriesInBulk)
{
    ExchangeServerProcess server;
    ASSERT_TRUE(server.start());
    for (const char *address :
         {"http://good.example/", "http://spam1.example/", "http://SPAM2.example/x", "http://other.example/"})
        ASSERT_EQ(StatusOf(RawExchange(server.port(), submission(address))), 200);
    // The three-days-old entry is written straight into the store, because a submission made
    // through the server gets the current time.
    Database db(server.dataPath());
    ASSERT_TRUE(db.run("INSERT INTO sites (category, address, description, submitted) "
                       "VALUES ('04', 'http://old.example/', 'old', datetime('now', '-3 days'))"));
    // Lists waiting entries through the same process with the given filter and keeps only the
    // third tab-separated field, the address (the fields are id, category, address and
    // description).
    const auto addresses = [&](const QStringList &filter) {
        QStringList shown;
        for (const QString &line : server.pending(filter))
            shown.append(line.section(u'\t', 2, 2));
        return shown;
    };
    // "*spam*" also matches "SPAM2", so the address pattern ignores case.
    EXPECT_EQ(addresses({QStringLiteral("--match"), QStringLiteral("*spam*")}),
              (QStringList{QStringLiteral("http://spam1.example/"), QStringLiteral("http://SPAM2.example/x")}));
    EXPECT_EQ(addresses({QStringLiteral("--older-than"), QStringLiteral("2d")}),
              QStringList{QStringLiteral("http://old.example/")});
    // Filters combine: the entry must be newer than an hour and match the pattern, where '?'
    // stands for the single 't' in "other".
    EXPECT_EQ(addresses({QStringLiteral("--newer-than"), QStringLiteral("1h"), QStringLiteral("--match"),
                         QStringLiteral("http://o?her.*")}),
              QStringList{QStringLiteral("http://other.example/")});

    // Reject-all with a filter removes only the matching entries and reports how many it removed,
    // here the two spam addresses.
    EXPECT_EQ(
        server.operate({QStringLiteral("--reject-all-pending"), QStringLiteral("--match"), QStringLiteral("*SPAM*")}),
        0);
    EXPECT_EQ(server.output(), "2 waiting entries rejected\n");
    // 48h is the same span as the 2d used above; it removes old.example.
    EXPECT_EQ(
        server.operate({QStringLiteral("--reject-all-pending"), QStringLiteral("--older-than"), QStringLiteral("48h")}),
        0);
    EXPECT_EQ(addresses({}),
              (QStringList{QStringLiteral("http://good.example/"), QStringLiteral("http://other.example/")}));

    // The id is the first tab-separated field of a waiting line.
    const QStringList ids = {server.pending().at(0).section(u'\t', 0, 0), server.pending().at(1).section(u'\t', 0, 0)};
    EXPECT_EQ(server.operate({QStringLiteral("--approve"), ids.at(0), ids.at(1)}), 0);
    EXPECT_EQ(StatusOf(RawExchange(server.port(), get("/03/sites.dat"))), 200);
    // The unknown id 999 sits between two real ones. The command exits 1 and names 999 on its
    // error output, and the check below shows that both real entries were removed anyway.
    EXPECT_EQ(server.operate({QStringLiteral("--remove"), ids.at(0), QStringLiteral("999"), ids.at(1)}), 1);
    EXPECT_TRUE(server.errors().contains("no such entry: 999"));
    EXPECT_FALSE(RawExchange(server.port(), get("/03/sites.dat")).contains("example"));

    // A filter given without a command is a usage error, which ends with status 2 like the
    // command-line test's cases.
    EXPECT_EQ(server.operate({QStringLiteral("--match"), QStringLiteral("*")}), 2) << "a filter needs its command";
    // Rejecting when nothing is waiting succeeds and reports zero.
    EXPECT_EQ(server.operate({QStringLiteral("--reject-all-pending")}), 0);
    EXPECT_EQ(server.output(), "0 waiting entries rejected\n");
}

// A notice is written with one system call, so no line is ever left half and continued by the next
// one, whenever the server is killed.
TEST(ExchangeServerHostile, NoticeLinesStayWholeWhenTheServerIsKilled)
{
    ExchangeServerProcess server;
    for (int round = 0; round < 5; ++round) {
        // The notice share is set high enough that the flood of notices is never answered 429.
        ASSERT_TRUE(server.start({QStringLiteral("--notices-per-hour"), QStringLiteral("100000")}));
        std::vector<std::thread> senders;
        for (int t = 0; t < 4; ++t)
            senders.emplace_back([&server, t] {
                const QByteArray text(3000, char('a' + t));
                for (int i = 0; i < 100; ++i)
                    if (StatusOf(RawExchange(server.port(), notice(text), "127.0.0.1", 2000)) == 0)
                        return;
            });
        // The kill comes after 100, 150, 200, 250 and 300 ms, so it lands at a different point of
        // the writing in each round.
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + 50 * round));
        server.kill();
        for (std::thread &t : senders)
            t.join();
    }
    const QStringList lines = server.notices();
    ASSERT_FALSE(lines.isEmpty());
    // Every logged line's text, from its third field on, must be exactly 3000 copies of one
    // letter; a cut line, or two writers mixed in one line, fails this.
    for (const QString &line : lines) {
        const QString text = line.section(u'\t', 2);
        EXPECT_TRUE(text.size() == 3000 && text.count(text.front()) == 3000) << line.left(80).toStdString();
    }
}

TEST(ExchangeServerHostile, ALockedStoreAnswersBusyWithoutItsReasonAndListsStillServe)
{
    ExchangeServerProcess server;
    ASSERT_TRUE(server.start());
    Database db(server.dataPath());
    // BEGIN IMMEDIATE takes SQLite's reserved lock, so the server cannot write the submission,
    // while reads from other connections still go through.
    ASSERT_TRUE(db.run("BEGIN IMMEDIATE"));
    QByteArray refused;
    // The submission runs in its own thread with a 15 s wait, because it stays blocked on the lock
    // while the list request below is made.
    std::thread submitting(
        [&] { refused = RawExchange(server.port(), submission("http://a.example/"), "127.0.0.1", 15000); });
    // The lists are read on their own connection while the submission waits for the lock.
    EXPECT_EQ(StatusOf(RawExchange(server.port(), get("/03/sites.dat"), "127.0.0.2", 3000)), 200);
    submitting.join();
    // The refusal is 503 with a positive Retry-After, and nothing about the failure leaks: there
    // is no EXCEPTION_WHAT header and the word "lock" appears nowhere in the answer.
    EXPECT_EQ(StatusOf(refused), 503);
    EXPECT_GT(HeaderOf(refused, "Retry-After").toInt(), 0);
    EXPECT_EQ(HeaderOf(refused, "EXCEPTION_WHAT"), QByteArray());
    EXPECT_FALSE(refused.toLower().contains("lock")) << refused.toStdString();
    // Once the lock is released, the same submission is accepted.
    ASSERT_TRUE(db.run("ROLLBACK"));
    EXPECT_EQ(StatusOf(RawExchange(server.port(), submission("http://a.example/"))), 200);
}

TEST(ExchangeServerHostile, TheDataIsTheOperatorsAloneAndHoldsNoClientAddress)
{
    ExchangeServerProcess server;
    ASSERT_TRUE(server.start());
    ASSERT_EQ(StatusOf(RawExchange(server.port(), submission("http://a.example/"))), 200);
    ASSERT_EQ(StatusOf(RawExchange(server.port(), notice("<b>Abuse</b>"))), 200);
    // The data directory must be owner-only (0700) and each file in it 0600.
    EXPECT_EQ(permissions(server.dataPath()), 0700);
    const QStringList files = QDir(server.dataPath()).entryList(QDir::Files);
    // notices.log has to exist, so that the loop below checks it as well as the database.
    EXPECT_TRUE(files.contains(QStringLiteral("notices.log"))) << files.join(u' ').toStdString();
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(permissions(server.dataPath() + u'/' + file), 0600);
        QFile f(server.dataPath() + u'/' + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("127.0.0.1"));
    }

    ExchangeServerProcess logging;
    // A second server with --log-addresses records the client between tabs before the text, and
    // the notice's HTML tags are removed.
    ASSERT_TRUE(logging.start({QStringLiteral("--log-addresses")}));
    ASSERT_EQ(StatusOf(RawExchange(logging.port(), notice("<b>Abuse</b>"), "127.0.0.9")), 200);
    ASSERT_EQ(logging.notices().size(), 1);
    EXPECT_TRUE(logging.notices().first().endsWith(QStringLiteral("\t127.0.0.9\tAbuse")));
}

TEST(ExchangeServerHostile, ControlsAndReorderingMarksNeverReachTheOperatorsTerminal)
{
    ExchangeServerProcess server;
    ASSERT_TRUE(server.start());
    const struct {
        QByteArray address;
        QByteArray description;
    } refused[] = {
        {"http://a.example/", "next\xc2\x85line"},
        {"http://a.example/", "csi\xc2\x9b"
                              "2J"},
        {"http://a.example/\xe2\x80\xae", "x"},
        {"http://a.example/", "\xe2\x81\xa6isolate"},
    };
    for (const auto &c : refused) {
        // The case is traced in hex because its bytes cannot be printed readably.
        SCOPED_TRACE(c.address.toHex().toStdString() + ' ' + c.description.toHex().toStdString());
        // Each of these bytes, whether in the address or in the description, makes the submission
        // 400, and the check below shows that none of them is stored.
        EXPECT_EQ(StatusOf(RawExchange(server.port(), submission(c.address, c.description))), 400);
    }
    EXPECT_TRUE(server.pending().isEmpty());

    // A notice holding such bytes is still accepted, but it is logged with those bytes and the ESC
    // percent-escaped, while the bracket and letters after them stay as they are.
    ASSERT_EQ(StatusOf(RawExchange(server.port(), notice("a\xc2\x9b"
                                                         "2Jb\xe2\x80\xae"
                                                         "c\x1b[0m"))),
              200);
    ASSERT_EQ(server.notices().size(), 1);
    EXPECT_TRUE(server.notices().first().endsWith(QStringLiteral("\ta%C2%9B2Jb%E2%80%AEc%1B[0m")));

    // An entry that an older server let in is shown escaped.
    Database db(server.dataPath());
    // This row goes in past the server's checks; the listing must escape its bytes and show the
    // newline as %0A. It gets id 1 because every submission above was refused.
    ASSERT_TRUE(db.run("INSERT INTO sites (category, address, description) "
                       "VALUES ('03', 'http://b.example/\xe2\x80\xae', 'x\xc2\x9b"
                       "2J\ny')"));
    EXPECT_EQ(server.pending(), QStringList{QStringLiteral("1\t03\thttp://b.example/%E2%80%AE\tx%C2%9B2J%0Ay")});
}

TEST(ExchangeServerHostile, NoticesAreKeptAsPlainText)
{
    ExchangeServerProcess server;
    ASSERT_TRUE(server.start());
    // Tags are removed and line-breaking tags become " | " separators, with the leading breaks
    // dropped; entities are decoded once; a script's inner text is kept as text, and the img tag
    // is dropped whole.
    const struct {
        QByteArray notice;
        QString kept;
    } cases[] = {
        {"<br><br><b><u>Abuse-Meldung</u></b>:<br><b>Kategorie</b>: 03<br><b>Adresse</b>: <a "
         "href=\"http://a.example/?x=1&amp;y=&lt;2&gt;\" target=_blank>http://a.example/?x=1&amp;y=&lt;2&gt;</a>",
         QStringLiteral("Abuse-Meldung: | Kategorie: 03 | Adresse: http://a.example/?x=1&y=<2>")},
        {"<script>alert(1)</script><img src=x onerror=alert(2)>", QStringLiteral("alert(1)")},
        {"a < b &#38; c &#x3E; d", QStringLiteral("a < b & c > d")},
    };
    for (const auto &c : cases)
        ASSERT_EQ(StatusOf(RawExchange(server.port(), notice(c.notice))), 200) << c.notice.toStdString();
    const QStringList lines = server.notices();
    // One line per notice, in the order the notices were sent.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines.at(qsizetype(i)).section(u'\t', 2), cases[i].kept);
}
} // namespace
