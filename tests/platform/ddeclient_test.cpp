/*
 * Checks DdeRequest, which sends a topic, a tab and an item over a Unix socket and reads one line
 * back. The socket belongs to the service named before the topic's bar. Each DdePeer listens as
 * that service and records the requests it gets, so a test creates it before asking. The cases
 * cover reply shapes and sizes, a missing socket, bad service names, a silent peer, an open
 * directory and a peer of another user.
 */
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>

#include "platform/ddeclient.h"
#include "support/ddepeer.h"

namespace {
const QString Topic = QStringLiteral("opera|WWW_GetWindowInfo");
const QString Item = QStringLiteral("-1");

TEST(DdeClient, SendsTopicTabItemAndReadsOneLine)
{
    // Only the text before the first line break comes back, without its carriage return.
    DdePeer peer(QStringLiteral("opera"), "\"http://a/b\",\"Title\"\r\nignored\n");
    const DdeReply reply = DdeRequest(Topic, Item, 5000);
    EXPECT_EQ(reply.status, DdeStatus::Answered);
    EXPECT_EQ(reply.text, QStringLiteral("\"http://a/b\",\"Title\""));
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.requests().at(0), QByteArray("opera|WWW_GetWindowInfo\t-1"));
}

TEST(DdeClient, RepliesOfEveryShape)
{
    // longest, quotes included, is exactly Dde::MaxReplyBytes bytes, the most a reply may hold;
    // one byte more is Malformed. A close with no bytes is Malformed, while a bare line feed is an
    // empty answer. Bytes are read as Windows-1252.
    const QByteArray longest = '"' + QByteArray(Dde::MaxReplyBytes - 2, 'a') + '"';
    const struct {
        const char *name;
        QByteArray sent;
        DdeStatus status;
        QString text;
    } cases[] = {
        {"closed without a line feed", "\"x\",\"y\"", DdeStatus::Answered, QStringLiteral("\"x\",\"y\"")},
        {"closed at once", "", DdeStatus::Malformed, {}},
        {"an empty line", "\n", DdeStatus::Answered, {}},
        {"Windows-1252", "\"caf\xe9\"\n", DdeStatus::Answered, QStringLiteral("\"caf\u00e9\"")},
        {"the longest reply", longest + '\n', DdeStatus::Answered, QString::fromLatin1(longest)},
        {"one byte too long", longest + "a\n", DdeStatus::Malformed, {}},
        {"too long without a line feed", QByteArray(Dde::MaxReplyBytes * 3, 'x'), DdeStatus::Malformed, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DdePeer peer(QStringLiteral("opera"), c.sent);
        const DdeReply reply = DdeRequest(Topic, Item, 5000);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.text, c.text);
    }
}

TEST(DdeClient, NoSocketIsNoServiceAtOnce)
{
    // The directory exists but holds no mozilla socket, so the request must fail at once instead
    // of waiting out its 5000 ms.
    DdePeer::makeSocketDirectory();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(DdeRequest(QStringLiteral("mozilla|WWW_GetWindowInfo"), Item, 5000).status, DdeStatus::NoService);
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(DdeClient, ServiceNamesThatAreNoPlainNamesAreNoService)
{
    DdePeer::makeSocketDirectory();
    for (const char *topic : {"../opera|x", "a/b|x", "|x", ".hidden|x"}) {
        SCOPED_TRACE(topic);
        EXPECT_EQ(DdeRequest(QLatin1String(topic), Item, 5000).status, DdeStatus::NoService);
    }
    // A name with a slash, a leading dot or no characters at all gets no socket path.
    EXPECT_EQ(DdeSocketPath(QStringLiteral("../x")), QString());
}

TEST(DdeClient, APeerThatNeverAnswersTimesOut)
{
    DdePeer peer(QStringLiteral("opera"), {}, DdePeer::Behaviour::NeverAnswers);
    QElapsedTimer clock;
    clock.start();
    // The 300 ms deadline is kept: the call returns no sooner than about that, and well inside 3
    // s.
    EXPECT_EQ(DdeRequest(Topic, Item, 300).status, DdeStatus::TimedOut);
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(DdeClient, ADirectoryOthersCanOpenIsRefusedBeforeAnyRequest)
{
    DdePeer peer(QStringLiteral("opera"), "\"x\"\n");
    const QByteArray dir = QFile::encodeName(DdeSocketDirectory());
    // With the socket directory open to others the client refuses before sending, as the empty
    // request list shows. The mode is set back to 0700 afterwards.
    ASSERT_EQ(::chmod(dir.constData(), 0755), 0);
    EXPECT_EQ(DdeRequest(Topic, Item, 5000).status, DdeStatus::Refused);
    ::chmod(dir.constData(), 0700);
    EXPECT_TRUE(peer.requests().isEmpty());
}

// A peer that listens as another user: the credentials of a listening socket are those of the
// process when it called listen(). Only root can arrange it.
TEST(DdeClient, APeerOfAnotherUserIsNotAsked)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to listen as another user";
    DdePeer::makeSocketDirectory();
    const QByteArray path = QFile::encodeName(DdeSocketPath(QStringLiteral("opera")));
    ::unlink(path.constData());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The child drops to uid and gid 65534 before listen() and reports L. It then reports R if a
    // connection sends a byte and N otherwise, and alarm(20) bounds its wait.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        char received = 0;
        if (::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0 &&
            ::listen(listener, 1) == 0 && ::write(report[1], "L", 1) == 1) {
            const int fd = ::accept(listener, nullptr, nullptr);
            char c;
            received = fd >= 0 && ::read(fd, &c, 1) == 1 ? 'R' : 'N';
        }
        ::_exit(::write(report[1], &received, 1) == 1 ? 0 : 1);
    }
    char state = 0;
    ASSERT_EQ(::read(report[0], &state, 1), 1);
    ASSERT_EQ(state, 'L');
    EXPECT_EQ(DdeRequest(Topic, Item, 5000).status, DdeStatus::Refused);
    ASSERT_EQ(::read(report[0], &state, 1), 1);
    // N means no request byte reached the other user's peer.
    EXPECT_EQ(state, 'N') << "the peer received a request";
    ::waitpid(child, nullptr, 0);
    for (int fd : {listener, report[0], report[1]})
        ::close(fd);
    ::unlink(path.constData());
}
} // namespace
