// The native messaging host as the browsers run it: a fake browser on its standard input and
// output, Vantrel's requests on its sockets.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

#include "platform/ddeclient.h"
#include "platform/shownpictures.h"
#include "support/qtprinters.h"

namespace {
// Passed as the first argument, the way the browser starts a host for an extension; it selects the
// chromium service.
const QString Chromium = QStringLiteral("chrome-extension://cimfaoiikkijlpbfjpihchbmcngilooh/");

// Native messaging framing: a 4-byte length in this machine's byte order, then the body.
QByteArray frame(const QByteArray &body)
{
    const quint32 length = quint32(body.size());
    return QByteArray(reinterpret_cast<const char *>(&length), 4) + body;
}

QByteArray frame(const QJsonObject &message)
{
    return frame(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// The host, started as a browser starts it, and the browser's end of its messages.
class Host
{
public:
    // A second path lets HostStart run a copy of the host in its own directory.
    explicit Host(const QStringList &arguments, const QString &program = QStringLiteral(VANTREL_BROWSER_HOST))
    {
        m_process.start(program, arguments);
        EXPECT_TRUE(m_process.waitForStarted(10000));
    }
    ~Host()
    {
        // Closing the host's input ends its message stream; if it has not exited within 10 s it is
        // killed and waited for again, so no host outlives the test.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }

    void send(const QByteArray &bytes)
    {
        m_process.write(bytes);
        // The wait in the condition does the work; the loop ends once everything is written or a
        // wait fails.
        while (m_process.bytesToWrite() > 0 && m_process.waitForBytesWritten(10000)) {
        }
    }
    void send(const QJsonObject &message) { send(frame(message)); }
    // The host's next message; an empty object when none comes in time.
    QJsonObject next(int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            // A whole frame is taken only once its body has fully arrived; with a length of 12 and
            // 8 body bytes, the loop reads more.
            if (m_buffer.size() >= 4) {
                quint32 length = 0;
                std::memcpy(&length, m_buffer.constData(), 4);
                if (m_buffer.size() >= 4 + qsizetype(length)) {
                    const QByteArray body = m_buffer.mid(4, length);
                    // Removing the frame leaves any following bytes at the front as the start of
                    // the next frame.
                    m_buffer.remove(0, 4 + length);
                    return QJsonDocument::fromJson(body).object();
                }
            }
            // The time left shrinks over several reads, so the call as a whole stays within
            // timeoutMs.
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0 || !m_process.waitForReadyRead(int(left)))
                return {};
            m_buffer += m_process.readAllStandardOutput();
        }
    }
    // Answers the host's next question for the active tab.
    void answerActiveTab(const QString &url, const QString &title)
    {
        // The answer echoes the question's id, which pairs it with that question.
        const QJsonObject ask = next();
        ASSERT_EQ(ask.value(QLatin1String("type")).toString(), QStringLiteral("activeTab"));
        send(QJsonObject{{QStringLiteral("type"), QStringLiteral("activeTab")},
                         {QStringLiteral("id"), ask.value(QLatin1String("id"))},
                         {QStringLiteral("url"), url},
                         {QStringLiteral("title"), title}});
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_buffer;
};

// Runs on its own thread so the request can wait for its reply while the test thread plays the
// browser; maxReply lets the pictures request take a reply larger than the default limit.
std::future<DdeReply> ask(const QString &linkTopic, qsizetype maxReply = Dde::MaxReplyBytes)
{
    return std::async(std::launch::async,
                      [linkTopic, maxReply] { return DdeRequest(linkTopic, QStringLiteral("-1"), 5000, maxReply); });
}

// Cases: the extension argument, alone or with a window argument, selects chromium; a manifest
// path and an extension id select mozilla.
TEST(BrowserHost, EachFamilyAnswersOnItsOwnServiceWithTheActiveTab)
{
    const struct {
        const char *name;
        QStringList arguments;
        QString service;
    } cases[] = {
        {"Chromium", {Chromium}, QStringLiteral("chromium")},
        {"Chromium with its window", {Chromium, QStringLiteral("--parent-window=0")}, QStringLiteral("chromium")},
        {"Firefox", {QStringLiteral("/x/vantrel.browser_host.json"), QStringLiteral("browser@vantrel.example")},
         QStringLiteral("mozilla")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Host host(c.arguments);
        // The host announces itself before anything else.
        EXPECT_EQ(host.next().value(QLatin1String("type")).toString(), QStringLiteral("ready"));
        auto reply = ask(c.service + QStringLiteral("|WWW_GetWindowInfo"));
        host.answerActiveTab(QStringLiteral("http://a.example/bilder?x=1,2"), QStringLiteral("Die \"Bilder\""));
        const DdeReply r = reply.get();
        EXPECT_EQ(r.status, DdeStatus::Answered);
        // The address keeps its comma, and the quotes inside the title are dropped so the reply
        // stays two quoted fields.
        EXPECT_EQ(r.text, QStringLiteral("\"http://a.example/bilder?x=1,2\",\"Die Bilder\""));
    }
    // The host took its socket away with it.
    EXPECT_EQ(DdeRequest(QStringLiteral("chromium|WWW_GetWindowInfo"), QStringLiteral("-1"), 5000).status,
              DdeStatus::NoService);
}

// What the host cannot give in the reply's format, and a browser that does not answer, make no
// answer, well before the requester's own time limit.
TEST(BrowserHost, NoAnswerRatherThanABrokenOneOrATimeOut)
{
    Host host({Chromium});
    // The ready message is read and dropped.
    host.next();
    const struct {
        const char *name;
        QString url;
        bool browserAnswers;
    } cases[] = {
        {"a line feed in the address", QStringLiteral("http://a/\nhttp://b/"), true},
        {"a quote in the address", QStringLiteral("http://a/\"x"), true},
        {"no page", QString(), true},
        {"the browser is silent", QStringLiteral("http://a/"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        auto reply = ask(QStringLiteral("chromium|WWW_GetWindowInfo"));
        if (c.browserAnswers) {
            host.answerActiveTab(c.url, QStringLiteral("T"));
        } else {
            // The host still asks the browser; the test reads the question and never answers it.
            EXPECT_EQ(host.next().value(QLatin1String("type")).toString(), QStringLiteral("activeTab"));
        }
        // Each case ends as Malformed rather than as an answer or a time-out.
        EXPECT_EQ(reply.get().status, DdeStatus::Malformed);
        EXPECT_LT(clock.elapsed(), 4000);
    }
    // Only the topic of the address request is answered.
    EXPECT_EQ(DdeRequest(QStringLiteral("chromium|WWW_Activate"), QStringLiteral("-1"), 5000).status,
              DdeStatus::Malformed);
}

// A message over 1 MiB is passed over unread; one that is no JSON object is dropped; the next one
// is understood.
TEST(BrowserHost, OverLongAndMalformedMessagesArePassedOver)
{
    Host host({Chromium});
    host.next();
    auto reply = ask(QStringLiteral("chromium|WWW_GetWindowInfo"));
    const QJsonObject asked = host.next();
    // The question is read first so the answers below can carry its id.
    ASSERT_EQ(asked.value(QLatin1String("type")).toString(), QStringLiteral("activeTab"));
    const auto answer = [&](const QString &url) {
        return frame(QJsonObject{{QStringLiteral("type"), QStringLiteral("activeTab")},
                                 {QStringLiteral("id"), asked.value(QLatin1String("id"))},
                                 {QStringLiteral("url"), url},
                                 {QStringLiteral("title"), QString()}});
    };
    // Carries the right id, so only its size keeps it from being taken.
    const QByteArray huge = answer(QStringLiteral("http://huge/") + QString(1024 * 1024, u'x'));
    // Split over two writes, so the host must skip a body that arrives in pieces.
    host.send(huge.left(100));
    host.send(huge.mid(100));
    // Valid JSON but no object, then no JSON at all.
    host.send(frame("[1,2,3]"));
    host.send(frame("{nicht json"));
    host.send(answer(QStringLiteral("http://after/")));
    const DdeReply r = reply.get();
    EXPECT_EQ(r.status, DdeStatus::Answered);
    // The last answer is taken; its empty title becomes an empty quoted field.
    EXPECT_EQ(r.text, QStringLiteral("\"http://after/\",\"\""));
}

// The button's path: the host answers the start on "iexplore" and starts iestarter beside itself.
class HostStart : public ::testing::Test
{
protected:
    // Copies the host into a fresh directory and writes a starter script beside it that appends
    // one line to "starts" on each run.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(QStringLiteral("vantrel-browser-host"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_BROWSER_HOST), program));
        QFile starter(dir.filePath(QStringLiteral("iestarter")));
        ASSERT_TRUE(starter.open(QIODevice::WriteOnly));
        starter.write("#!/bin/sh\necho started >> \"$(dirname \"$0\")/starts\"\n");
        starter.close();
        // Without the owner's execute bit the host could not run the script.
        starter.setPermissions(starter.permissions() | QFileDevice::ExeOwner);
    }
    int starts() const
    {
        QFile file(dir.filePath(QStringLiteral("starts")));
        // One line per start; no file means no start yet.
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    QTemporaryDir dir;
    QString program;
};

TEST_F(HostStart, TheHandedOverPageAndItsPicturesGoToTheStartedVantrelOnce)
{
    Host host({Chromium}, program);
    host.next();
    // Before any start, nothing serves on iexplore.
    EXPECT_EQ(DdeRequest(QStringLiteral("iexplore|WWW_GetWindowInfo"), QStringLiteral("-1"), 5000).status,
              DdeStatus::NoService);
    // The second picture's line feed and the third's data address get it dropped; MaxCount more
    // without sizes follow, one more than the limit takes.
    QJsonArray pictures{QJsonObject{{QStringLiteral("src"), QStringLiteral("http://a/1.jpg")},
                                    {QStringLiteral("width"), 640},
                                    {QStringLiteral("height"), 480}},
                        QJsonObject{{QStringLiteral("src"), QStringLiteral("http://a/2\n.jpg")},
                                    {QStringLiteral("width"), 1},
                                    {QStringLiteral("height"), 1}},
                        QJsonObject{{QStringLiteral("src"), QStringLiteral("data:image/gif;base64,R0lG")}}};
    for (int i = 0; i < ShownPictureLimits::MaxCount; ++i)
        pictures.append(QJsonObject{{QStringLiteral("src"), QStringLiteral("http://a/m%1.png").arg(i)}});
    host.send(QJsonObject{{QStringLiteral("type"), QStringLiteral("start")},
                          {QStringLiteral("url"), QStringLiteral("http://a/seite.htm")},
                          {QStringLiteral("title"), QStringLiteral("Seite")},
                          {QStringLiteral("pictures"), pictures}});
    // Waits up to 10 s for the starter to run once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return starts() == 1; }, 10000));

    // The handed-over page now answers on iexplore.
    const DdeReply info = DdeRequest(QStringLiteral("iexplore|WWW_GetWindowInfo"), QStringLiteral("-1"), 5000);
    EXPECT_EQ(info.text, QStringLiteral("\"http://a/seite.htm\",\"Seite\""));
    const DdeReply reply =
        ask(QStringLiteral("iexplore|ShownPictures"), ShownPictureLimits::MaxReplyBytes).get();
    ASSERT_EQ(reply.status, DdeStatus::Answered);
    const auto shown = DecodeShownPictures(reply.text.toUtf8());
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->page, QStringLiteral("http://a/seite.htm"));
    ASSERT_EQ(shown->pictures.size(), ShownPictureLimits::MaxCount);
    EXPECT_EQ(shown->pictures[0].address, QStringLiteral("http://a/1.jpg"));
    EXPECT_EQ(shown->pictures[0].width, 640);
    EXPECT_EQ(shown->pictures[0].height, 480);
    // The two dropped pictures are gone, so the first added one comes second, with width 0 where
    // the message gave none.
    EXPECT_EQ(shown->pictures[1].address, QStringLiteral("http://a/m0.png"));
    EXPECT_EQ(shown->pictures[1].width, 0);
    // Taken: later requests on "iexplore" are for the browser's own page again.
    EXPECT_EQ(DdeRequest(QStringLiteral("iexplore|WWW_GetWindowInfo"), QStringLiteral("-1"), 5000).status,
              DdeStatus::NoService);
    // Still a single start.
    EXPECT_EQ(starts(), 1);
}

TEST_F(HostStart, AnAddressWithControlCharactersStartsNothing)
{
    Host host({Chromium}, program);
    host.next();
    // The carriage return and line feed in the address make the host refuse the start.
    host.send(QJsonObject{{QStringLiteral("type"), QStringLiteral("start")},
                          {QStringLiteral("url"), QStringLiteral("http://a/\r\nb")},
                          {QStringLiteral("title"), QStringLiteral("T")}});
    // The host has read the start by the time it answers the next request.
    auto reply = ask(QStringLiteral("chromium|WWW_GetWindowInfo"));
    host.answerActiveTab(QStringLiteral("http://a/"), QString());
    EXPECT_EQ(reply.get().status, DdeStatus::Answered);
    // No start ran, and iexplore still serves nothing.
    EXPECT_EQ(starts(), 0);
    EXPECT_EQ(DdeRequest(QStringLiteral("iexplore|WWW_GetWindowInfo"), QStringLiteral("-1"), 5000).status,
              DdeStatus::NoService);
}
} // namespace
