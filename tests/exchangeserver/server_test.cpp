// vantrel-exchange-server as its operator runs it: a process on 127.0.0.1 with a data directory.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <httplib.h>
#include <gtest/gtest.h>

#include "support/exchangeserverprocess.h"

namespace {
// Each test gets its own server process; get opens a new httplib client per call, on the port of
// the running server.
class ExchangeServer : public ::testing::Test
{
protected:
    ExchangeServerProcess server;

    httplib::Result get(const std::string &target)
    {
        httplib::Client client("127.0.0.1", server.port());
        return client.Get(target.c_str());
    }

    // Returns the list body, or an empty string when there was no response, after EXPECT_TRUE has
    // recorded that failure.
    std::string list(const char *category)
    {
        const httplib::Result r = get(std::string("/") + category + "/sites.dat");
        EXPECT_TRUE(r);
        return r ? r->body : std::string();
    }
};

TEST_F(ExchangeServer, ASubmissionStaysUnlistedUntilApproved)
{
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(server.listening().startsWith(QStringLiteral("Listening on 127.0.0.1:")));
    const httplib::Result sent =
        get("/03/script.php?parameter=http%3A%2F%2Fa.example%2F%3Fq%3D1%26r%3D2*Trees%20%26%20%3Cb%3E***");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 200);
    // Before approval, the category's list is empty.
    EXPECT_EQ(list("03"), "");

    const QStringList pending = server.pending();
    ASSERT_EQ(pending.size(), 1);
    const QStringList fields = pending.first().split(u'\t');
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields.mid(1), (QStringList{QStringLiteral("03"), QStringLiteral("http://a.example/?q=1&r=2"),
                                          QStringLiteral("Trees & <b>")}));

    EXPECT_EQ(server.operate({QStringLiteral("--approve"), fields.first()}), 0);
    // A list line is the address, '*' and the description, stored as it was sent, with "<b>"
    // intact.
    EXPECT_EQ(list("03"), "http://a.example/?q=1&r=2*Trees & <b>\n");
    EXPECT_EQ(list("04"), "");
    EXPECT_TRUE(server.pending().isEmpty());

    EXPECT_EQ(server.operate({QStringLiteral("--remove"), fields.first()}), 0);
    EXPECT_EQ(list("03"), "");
    // Removing an entry that is already gone, or approving an unknown id, exits 1.
    EXPECT_EQ(server.operate({QStringLiteral("--remove"), fields.first()}), 1);
    EXPECT_EQ(server.operate({QStringLiteral("--approve"), QStringLiteral("99")}), 1);
}

TEST_F(ExchangeServer, AnOverLongOrMalformedParameterIsRefusedAndNotKept)
{
    ASSERT_TRUE(server.start());
    // 81 characters is too long for a description and is refused.
    const std::string longDescription(81, 'a');
    const struct {
        std::string target;
        int status;
    } cases[] = {
        {"/03/script.php?parameter=http%3A%2F%2Fa.example%2F*" + longDescription + "***", 400},
        {"/03/script.php?parameter=javascript%3Aalert(1)*x***", 400},
        {"/03/script.php?parameter=http%3A%2F%2Fa.example%2F*x", 400},
        {"/03/script.php?parameter=http%3A%2F%2Fa.example%2F*a%0Ab***", 400},
        {"/03/script.php?parameter=http%3A%2F%2Fa.example%2F*%FF***", 400},
        {"/03/script.php", 400},
        {"/16/script.php?parameter=http%3A%2F%2Fa.example%2F*x***", 404},
        {"/16/sites.dat", 404},
        {"/03/../exchange.sqlite", 404},
        {"/admin/script.php", 400},
        {"/admin/script.php?parameter=" + std::string(5000, 'x'), 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        const httplib::Result r = get(c.target);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        // An answer never repeats what the request sent.
        EXPECT_EQ(r->body.find("javascript"), std::string::npos);
        EXPECT_EQ(r->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    }
    EXPECT_TRUE(server.pending().isEmpty());
}

TEST_F(ExchangeServer, AnAddressIsKeptOncePerCategory)
{
    ASSERT_TRUE(server.start());
    // A duplicate in category 01 is still answered 200 but stored only once, so two entries are
    // waiting.
    for (const char *category : {"01", "01", "02"})
        ASSERT_EQ(get(std::string("/") + category + "/script.php?parameter=http%3A%2F%2Fa.example%2F*x***")->status,
                  200);
    EXPECT_EQ(server.pending().size(), 2);
}

TEST_F(ExchangeServer, NoticesAreAppendedToTheOperatorsLogOneLineEach)
{
    ASSERT_TRUE(server.start());
    // The notice decodes to "<b>Abuse</b>", a newline and ESC "[2J"; the log keeps "Abuse" with
    // the newline and ESC escaped, and "-" in the address field.
    ASSERT_EQ(get("/admin/script.php?parameter=%3Cb%3EAbuse%3C%2Fb%3E%0A%1B%5B2J")->status, 200);
    ASSERT_EQ(get("/admin/script.php?parameter=second")->status, 200);
    const QStringList lines = server.notices();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("\t-\tAbuse%0A%1B[2J"))) << qPrintable(lines.at(0));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("\t-\tsecond")));
}

TEST(ExchangeServerCommandLine, UsageErrorsEndWithStatusTwo)
{
    const QStringList wrong[] = {
        {},
        {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:1")},
        {QStringLiteral("--data")},
        {QStringLiteral("--data"), QStringLiteral("d"), QStringLiteral("--listen"), QStringLiteral("nowhere")},
        {QStringLiteral("--data"), QStringLiteral("d"), QStringLiteral("--approve"), QStringLiteral("x")},
        {QStringLiteral("--data"), QStringLiteral("d"), QStringLiteral("--pending"), QStringLiteral("--remove"),
         QStringLiteral("1")},
        {QStringLiteral("--data"), QStringLiteral("d"), QStringLiteral("--port")}};
    // Each wrong command line, run on the server binary named by VANTREL_EXCHANGE_SERVER, must
    // exit 2 and print the usage text on standard error.
    for (const QStringList &arguments : wrong) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QProcess process;
        process.start(QStringLiteral(VANTREL_EXCHANGE_SERVER), arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardError().contains("Usage: vantrel-exchange-server"));
    }
}
} // namespace
