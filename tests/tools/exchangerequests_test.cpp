/*
 * Tests the exchange requests against an HttpFixture server; the fixture points ExchangeBase at
 * the server's /ex path and restores the setting and the time limits afterwards. sentParameter
 * sends one request and decodes the parameter the server received, keeping the raw target so the
 * encoding can be checked. The cases cover the base address, percent encoding of submissions, HTML
 * escaping in notices, which outcomes count as arrived, and the response limit ending requests to
 * a silent server.
 */
#include <QLocale>
#include <QUrl>
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/settingkeys.h"
#include "platform/httptransfer.h"
#include "support/httpfixture.h"
#include "support/qtprinters.h"
#include "tools/exchangerequests.h"
#include "tools/exchangetransfer.h"

namespace {
// The exchange on the test server below "/ex/"; the time limits as a test sets them.
class ExchangeRequests : public ::testing::Test
{
protected:
    // Saved without a final slash; the first test checks that the slash is added when the value is
    // read.
    ExchangeRequests() { Key::ExchangeBase.save(web.url(QStringLiteral("/ex"))); }
    ~ExchangeRequests() override
    {
        Key::ExchangeBase.remove();
        // The limits are shared globals, so they are put back to 60000 to keep a test's short
        // limit from reaching later tests.
        Limits::ResponseWaitMs = 60000;
        Limits::IdleTimeoutMs = 60000;
    }

    // Sends the request and gives the parameter as the server decodes it.
    QString sentParameter(const QString &address)
    {
        // Cleared so received() holds only this request; any other count returns "<n requests>",
        // which fails every comparison.
        web.clearReceived();
        HttpTransfer inet(HttpTransfer::Purpose::Exchange);
        SendExchangeRequest(inet, address);
        const QList<HttpFixture::Received> got = web.received();
        if (got.size() != 1)
            return QStringLiteral("<%1 requests>").arg(got.size());
        target = got.first().target;
        // Takes everything after the first "?parameter="; fromPercentEncoding decodes UTF-8, so
        // "%C3%B6" becomes "ö".
        const QString query = target.section(QStringLiteral("?parameter="), 1);
        return QUrl::fromPercentEncoding(query.toLatin1());
    }

    HttpFixture web;
    QString target;
};

TEST_F(ExchangeRequests, TheBaseComesFromTheSettingWithAFinalSlash)
{
    EXPECT_EQ(ExchangeBaseAddress(), web.url(QStringLiteral("/ex/")));
    Key::ExchangeBase.save(web.url(QStringLiteral("/other/")));
    EXPECT_EQ(SitesListAddress(QStringLiteral("08")), web.url(QStringLiteral("/other/08/sites.dat")));
    Key::ExchangeBase.remove();
    // With no setting, the base is the product's built-in address.
    EXPECT_EQ(ExchangeBaseAddress(), QLatin1String(Product::ExchangeBase));
}

TEST_F(ExchangeRequests, ASubmissionTravelsPercentEncodedAndArrivesAsTyped)
{
    web.page(QStringLiteral("/ex/03/script.php"), "ok");
    // Reserved characters such as &, +, # and < must survive the trip unchanged.
    const QString address = QStringLiteral("http://a.example/?q=1&r=2+3#top<script>");
    const QString parameter =
        sentParameter(SubmissionAddress(QStringLiteral("03"), address, QStringLiteral("Schöne Bäume")));
    // The parameter is the address, "*", the description, then "***".
    EXPECT_EQ(parameter, address + QStringLiteral("*Schöne Bäume***"));
    // On the wire, + becomes %2B, * becomes %2A, the blank becomes %20 and ö becomes %C3%B6.
    EXPECT_EQ(target,
              QStringLiteral("/ex/03/script.php?parameter=http%3A%2F%2Fa.example%2F%3Fq%3D1%26r%3D2%2B3%23top%3C"
                             "script%3E%2ASch%C3%B6ne%20B%C3%A4ume%2A%2A%2A"));
}

TEST_F(ExchangeRequests, NoticesCarryTheTextsHtmlEscaped)
{
    web.page(QStringLiteral("/ex/admin/script.php"), "ok");
    const QDateTime when(QDate(2024, 5, 17), QTime(14, 30));
    const QLocale locale = QLocale::system();
    // Formatted in the system locale's short format and escaped the same way, so the expected text
    // holds in any locale.
    const QString date = locale.toString(when.date(), QLocale::ShortFormat).toHtmlEscaped();
    const QString time = locale.toString(when.time(), QLocale::ShortFormat).toHtmlEscaped();
    const QString address = QStringLiteral("http://a.example/?a=1&b=2\"><script>x</script>");
    // The address with &, ", > and < replaced by their HTML entities, once in href and once as
    // link text.
    const QString shown = QStringLiteral("http://a.example/?a=1&amp;b=2&quot;&gt;&lt;script&gt;x&lt;/script&gt;");

    EXPECT_EQ(
        sentParameter(ReportNoticeAddress(QStringLiteral("03"), address, when)),
        QStringLiteral("<br><br><b><u>Abuse-Meldung</u></b>:<br><b>Kategorie</b>: 03<br><b>Adresse</b>: <a href=\"") +
            shown + QStringLiteral("\" target=_blank>") + shown + QStringLiteral("</a><br><b>Datum</b>: ") + date +
            QStringLiteral("<br><b>Uhrzeit</b>: ") + time);
    // The HTML itself travels percent-encoded, with <br> as %3Cbr%3E.
    EXPECT_TRUE(target.startsWith(QStringLiteral("/ex/admin/script.php?parameter=%3Cbr%3E")));

    // The description is escaped too; Benutzername stays empty.
    EXPECT_EQ(
        sentParameter(SubmissionNoticeAddress(QStringLiteral("11"), address, QStringLiteral("A <b>"), when)),
        QStringLiteral("<br><br><b><u>Neueintrag</u></b>:<br><b>Kategorie</b>: 11<br><b>Adresse</b>: <a href=\"") +
            shown + QStringLiteral("\" target=_blank>") + shown +
            QStringLiteral("</a><br><b>Beschreibung</b>: A &lt;b&gt;<br><b>Benutzername</b>: <br><b>Datum</b>: ") +
            date + QStringLiteral("<br><b>Uhrzeit</b>: ") + time);
}

TEST_F(ExchangeRequests, ARequestArrivedOnlyWhenTheServerTookIt)
{
    // 300 ms, so the hanging case ends quickly.
    Limits::ResponseWaitMs = 300;
    web.page(QStringLiteral("/ex/taken"), "ok");
    web.notFound(QStringLiteral("/ex/missing"), true);
    web.hang(QStringLiteral("/ex/silent"));
    // Arrived only for a page served; a not-found page, a server that never answers and port 1,
    // where nothing is expected to listen, all count as not arrived.
    const struct {
        QString address;
        bool arrived;
    } cases[] = {
        {web.url(QStringLiteral("/ex/taken")), true},
        {web.url(QStringLiteral("/ex/missing")), false},
        {web.url(QStringLiteral("/ex/silent")), false},
        {QStringLiteral("http://127.0.0.1:1/ex/taken"), false},
    };
    // One transfer serves all four cases, so each failure must leave it usable for the next.
    HttpTransfer inet(HttpTransfer::Purpose::Exchange);
    for (const auto &c : cases)
        EXPECT_EQ(SendExchangeRequest(inet, c.address), c.arrived) << c.address.toStdString();
}

TEST_F(ExchangeRequests, ASilentServerReleasesTheRequestAfterTheTimeLimit)
{
    // Only the exchange's own limit can end these requests.
    Limits::IdleTimeoutMs = 10 * 60 * 1000;
    // 300 ms against an idle limit of 600000 ms.
    Limits::ResponseWaitMs = 300;
    web.hang(QStringLiteral("/ex/admin/script.php"));
    web.stall(QStringLiteral("/ex/08/sites.dat"), 100000);
    HttpTransfer inet(HttpTransfer::Purpose::Exchange);
    // An empty QDateTime serves as the time of the notice.
    SendExchangeRequest(inet, ReportNoticeAddress(QStringLiteral("08"), QStringLiteral("http://a/"), {}));
    // The send has returned and the transfer is no longer busy.
    EXPECT_FALSE(inet.StillExecuting());
    // The stalled list fetch ends within the limit with empty text.
    EXPECT_EQ(FetchExchangeText(inet, SitesListAddress(QStringLiteral("08"))), QString());
}
} // namespace
