/*
 * Tests for the exchange window, driven through its controls against an HTTP fixture and a
 * scripted message box, and in two tests against a separately started exchange server process. The
 * fixture saves a base address below "/ex<n>/" in Key::ExchangeBase, so a case serves its pages
 * under its own n and never meets another case's pages. The helpers read the list as soon as a
 * click returns, so they rely on each request ending within the click while events keep running;
 * one test uses that to close the window in the middle of a request. Texts 114 and 143 carry
 * placeholders so that tests can check what is put in their place.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>

#include "core/constants.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "support/exchangeserverprocess.h"
#include "support/httpfixture.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/scripteddialogs.h"
#include "support/scriptedmessages.h"
#include "support/testappdir.h"
#include "tools/exchangerequests.h"
#include "tools/exchangetransfer.h"
#include "tools/frmexchange.h"

namespace {
// Lines without an address: a list longer than six lines is drawn until every address is shown.
const QByteArray Padding = "*\n*\n*\n*\n*\n";

// The exchange window on its own, over an engine with a recording front end; the exchange on the
// test server below "/ex<n>/", category "#58" (number "08") chosen.
class ExchangeWindow : public ::testing::Test
{
protected:
    // Members start in the order they are declared, so the text directory and the scripted message
    // box exist before the engine and the window that use them. Texts 114 and 143 get VAR
    // placeholders so that tests can see the address and category put in their place.
    ExchangeWindow()
        : app({{114, QStringLiteral("#114 VARNEWLINE")}, {143, QStringLiteral("#143 VAR1 in VAR2")}}), engine(&view),
          window(new FrmExchange(engine))
    {
        // Stores a base with nothing served below it; a test that serves pages chooses its own n.
        useBase(0);
        // A known starting address, so a test can tell whether the window wrote an address into
        // the main view.
        view.texts[Control::txtURL] = QStringLiteral("http://before/");
        window->show();
        window->activate();
    }
    // The window goes first, while the engine it holds still exists. A test that deleted it sets
    // it to nullptr, which makes this delete do nothing. The base and both time limits are reset
    // because tests change them.
    ~ExchangeWindow() override
    {
        delete window;
        Key::ExchangeBase.remove();
        Limits::ResponseWaitMs = 60000;
        Limits::IdleTimeoutMs = 60000;
    }

    // Saves the full address of the fixture under the setting and returns only the path, which the
    // fixture's page and notFound calls take.
    QString useBase(int n)
    {
        const QString base = QStringLiteral("/ex%1/").arg(n);
        Key::ExchangeBase.save(web.url(base));
        return base;
    }

    // Serves a list file as the sites of category "08" of exchange n and finds addresses.
    QStringList find(int n, const QByteArray &body)
    {
        // The list is served under the category number "08" of the category that is chosen on
        // opening.
        web.page(useBase(n) + QStringLiteral("08/sites.dat"), body, "text/plain");
        return findAgain();
    }

    // Fetches the list again from whatever is served under the current base. Because addresses are
    // drawn, two calls can give different rows.
    QStringList findAgain()
    {
        c().cmdFind->click();
        return rows();
    }

    // Texts in list order. When no address was found this is the note "#111" as the only row.
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < c().lstExchange->count(); ++i)
            texts.append(c().lstExchange->item(i)->text());
        return texts;
    }

    void select(int row) { c().lstExchange->setCurrentRow(row); }
    // Emits the signal directly, so no row geometry or mouse position is needed.
    void doubleClick(int row) { emit c().lstExchange->itemDoubleClicked(c().lstExchange->item(row)); }
    // The reference is valid only while the window lives.
    const ExchangeControls &c() const { return window->controls(); }

    TestAppDir app;
    HttpFixture web;
    RecordingView view;
    ScriptedMessages messages;
    Engine engine;
    FrmExchange *window;
};

TEST_F(ExchangeWindow, OpensWithItsTextsAndTheFirstCategory)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("#57"));
    // Fifteen categories, and the first one is chosen on opening.
    EXPECT_EQ(c().cboExchange->count(), 15);
    EXPECT_EQ(c().cboExchange->currentText(), QStringLiteral("#58"));
    EXPECT_EQ(c().cmdApply->text(), QStringLiteral("#53"));
    EXPECT_EQ(c().tabExchange->tabText(1), QStringLiteral("#52"));
    EXPECT_EQ(c().fraURLDetails->title(), QStringLiteral("#170"));
    EXPECT_TRUE(engine.flags.ExchangeOpen);
    EXPECT_FALSE(c().lstExchange->isEnabled());
    EXPECT_FALSE(c().cmdApply->isEnabled());
    // Only the frame of the current tab is enabled, and tab 0 is current on opening.
    EXPECT_FALSE(c().fraExchange[1]->isEnabled());
    // The look gives the address box of the inactive tab the background of an enabled box.
    EXPECT_TRUE(c().txtSubmitURL->styleSheet().contains(
        c().txtSubmitURL->palette().color(QPalette::Active, QPalette::Base).name()));
    c().tabExchange->setCurrentIndex(1);
    EXPECT_TRUE(c().fraExchange[1]->isEnabled());
    EXPECT_FALSE(c().fraExchange[0]->isEnabled());
    // A choice made is kept when the window is activated again.
    c().cboExchange->setCurrentIndex(4);
    window->activate();
    EXPECT_EQ(c().cboExchange->currentIndex(), 4);
    // Escape reaches cmdClose, which hides the window and clears the engine's ExchangeOpen flag.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << "cmdClose is the cancel button";
    EXPECT_FALSE(engine.flags.ExchangeOpen);
}

// Each case is drawn twenty times, because the choice of rows varies between draws.
TEST_F(ExchangeWindow, ListFilesGiveAtMostSixDistinctRowsNeverTheTextAfterTheLastLineFeed)
{
    QByteArray seven, three;
    for (int i = 1; i <= 7; ++i)
        seven += QStringLiteral("http://site%1.example/*Site %1\n").arg(i).toUtf8();
    for (int i = 1; i <= 3; ++i)
        three += QStringLiteral("http://site%1.example/*Site %1\n").arg(i).toUtf8();
    const QString none = QStringLiteral("#111");
    const struct {
        const char *what;
        QByteArray body;
        int rows;      // rows every draw shows; -1: at most three
        QString never; // a row no draw may show
    } cases[] = {
        {"seven lines and a final line feed", seven, 6, QString()},
        {"no final line feed", seven.chopped(1), 6, QStringLiteral("http://site7.example/")},
        {"three lines and a final line feed", three, -1, QString()},
        {"one line without a line feed", "http://only.example/*x", 0, QString()},
        {"nine times one address", QByteArray("http://same.example/*x\n").repeated(9), 1, QString()},
        {"empty lines and lines without an address", "\n*no address\n\n*\n\n\n\n", 0, QString()},
        {"an empty list", "", 0, QString()},
    };
    // n runs from 1 to 7 with the cases, giving each case its own base so that no earlier list is
    // fetched.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        for (int draw = 0; draw < 20; ++draw) {
            // Only the first draw serves the body. Later draws fetch the same page again.
            const QStringList shown = draw == 0 ? find(n, c.body) : findAgain();
            if (c.rows == 0) {
                // With no usable address the list shows only the note, and cmdApply stays off.
                ASSERT_EQ(shown, QStringList{none});
                EXPECT_FALSE(window->hasEntries());
                // The loop variable c hides the fixture's c(), hence this->.
                EXPECT_FALSE(this->c().cmdApply->isEnabled());
                continue;
            }
            // Seven lines with padding-free addresses are longer than six, so every draw shows six
            // rows. Nine copies of one address are also longer than six, yet give one row, because
            // rows are distinct. Three lines are not longer than six, so a draw may show fewer
            // than all three.
            if (c.rows > 0)
                ASSERT_EQ(shown.size(), c.rows);
            else
                ASSERT_LE(shown.size(), 3);
            // A set of the rows has as many entries as the list only if no row repeats.
            EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
            EXPECT_FALSE(shown.contains(QString()));
            // The unterminated seventh line must never appear.
            EXPECT_FALSE(!c.never.isEmpty() && shown.contains(c.never));
            EXPECT_TRUE(window->hasEntries());
            EXPECT_EQ(this->c().lstExchange->currentRow(), 0);
            EXPECT_TRUE(this->c().cmdApply->isEnabled());
        }
    }
}

TEST_F(ExchangeWindow, AFailingListShowsTheNoteAlone)
{
    // An error page and then a port where nothing listens: both end in the note alone, and the
    // window is enabled again.
    web.notFound(useBase(1) + QStringLiteral("08/sites.dat"), true);
    EXPECT_EQ(findAgain(), QStringList{QStringLiteral("#111")});
    Key::ExchangeBase.save(QStringLiteral("http://127.0.0.1:1/"));
    EXPECT_EQ(findAgain(), QStringList{QStringLiteral("#111")});
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ExchangeWindow, AClickShowsTheDetailsAndTheAddressIsTakenOnlyWhileNothingRuns)
{
    // Two addresses plus five padding lines make seven lines, more than six, so both addresses are
    // shown.
    ASSERT_EQ(find(1, "http://one.example/*First\nhttp://two.example/*Second & <b>\n" + Padding).size(), 2);
    // Looked up by text, because the order of the rows is not fixed.
    const int two = rows().indexOf(QStringLiteral("http://two.example/"));
    select(two);
    EXPECT_EQ(c().lblURL->text(), QStringLiteral("http://two.example/"));
    // The description is shown as it stands, with & and <b> untouched.
    EXPECT_EQ(c().lblURLDescription->text(), QStringLiteral("Second & <b>"));
    // What the rule that enables cmdApply after a run reads, without knowing this window's class.
    EXPECT_TRUE(window->property("hasEntries").toBool());

    // While a download runs, neither a double click nor cmdApply writes the address. While a scan
    // runs, a double click does not. Only with both flags off is the address taken.
    engine.flags.IsDownloading = true;
    doubleClick(two);
    c().cmdApply->click();
    EXPECT_EQ(view.texts.value(Control::txtURL), QStringLiteral("http://before/"));
    engine.flags.IsDownloading = false;
    engine.scan.IsScanning = true;
    doubleClick(two);
    EXPECT_EQ(view.texts.value(Control::txtURL), QStringLiteral("http://before/"));
    engine.scan.IsScanning = false;
    doubleClick(two);
    EXPECT_EQ(view.texts.value(Control::txtURL), QStringLiteral("http://two.example/"));
}

TEST_F(ExchangeWindow, OnlyWebAddressesAreOpenedOrTaken)
{
    ScriptedDialogs desktop;
    // Two addresses that are not web addresses, one that is, and five padding lines make eight
    // lines, so all three rows are shown.
    ASSERT_EQ(find(1, "javascript:alert(1)*Bad\nhttp://good.example/*Good\nfile:///etc/passwd*Bad\n" + Padding).size(),
              3);
    for (const char *bad : {"javascript:alert(1)", "file:///etc/passwd"}) {
        // A non-web address is listed and shown in lblURL, but neither cmdApply nor cmdOpen acts
        // on it.
        select(int(rows().indexOf(QLatin1String(bad))));
        EXPECT_EQ(c().lblURL->text(), QLatin1String(bad));
        c().cmdApply->click();
        c().cmdOpen->click();
    }
    EXPECT_EQ(view.texts.value(Control::txtURL), QStringLiteral("http://before/"));
    // ScriptedDialogs records every address handed to the desktop, and none was.
    EXPECT_TRUE(desktop.opened.isEmpty());

    select(int(rows().indexOf(QStringLiteral("http://good.example/"))));
    c().cmdOpen->click();
    c().cmdApply->click();
    EXPECT_EQ(desktop.opened, QStringList{QStringLiteral("http://good.example/")});
    EXPECT_EQ(view.texts.value(Control::txtURL), QStringLiteral("http://good.example/"));
}

TEST_F(ExchangeWindow, ASubmissionSendsTheEntryAndTheNoticeEncoded)
{
    const QString base = useBase(1);
    // The category script and the admin script both answer "ok", so the submission counts as
    // received.
    web.page(base + QStringLiteral("08/script.php"), "ok");
    web.page(base + QStringLiteral("admin/script.php"), "ok");
    const QString address = QStringLiteral("http://a.example/?q=1&r=2#top<script>");
    c().tabExchange->setCurrentIndex(1);
    c().txtSubmitURL->setText(address);
    c().txtSubmitURLDesc->setPlainText(QStringLiteral("Schöne Bäume, ß!\nMehr"));
    // One Yes answers the single question.
    messages.answers.enqueue(MsgAnswer::Yes);
    c().cmdSubmit->click();

    ASSERT_EQ(messages.shown.size(), 1);
    // VAR1 becomes the address and VAR2 becomes the category text "#58".
    EXPECT_EQ(messages.shown.first().text, QStringLiteral("#143 ") + address + QStringLiteral(" in #58"));
    EXPECT_EQ(messages.shown.first().icon, MsgIcon::Question);
    const QList<HttpFixture::Received> sent = web.received();
    ASSERT_EQ(sent.size(), 2);
    // The address is sent fully percent-encoded, fragment and angle brackets included. The
    // description arrives as "Schöne Bäume Mehr": the comma, ß, ! and the line break are gone, ö
    // and ä are sent as UTF-8 escapes, the fields are joined by '*' and three '*' end the
    // parameter.
    EXPECT_EQ(sent.at(0).target, QStringLiteral("/ex1/08/script.php?parameter=http%3A%2F%2Fa.example%2F%3Fq%3D1%26r%3D2"
                                                "%23top%3Cscript%3E%2ASch%C3%B6ne%20B%C3%A4ume%20Mehr%2A%2A%2A"));
    // The second request goes to the admin script. It starts with two encoded <br> and holds the
    // closing anchor, the bold label and the same cleaned description.
    EXPECT_TRUE(sent.at(1).target.startsWith(QStringLiteral("/ex1/admin/script.php?parameter=%3Cbr%3E%3Cbr%3E")));
    EXPECT_TRUE(sent.at(1).target.contains(
        QStringLiteral("%3C%2Fa%3E%3Cbr%3E%3Cb%3EBeschreibung%3C%2Fb%3E%3A%20Sch%C3%B6ne%20B%C3%A4ume%20Mehr")));
    // After a received submission both boxes are reset: the address to SubmitURLStart and the
    // description to empty.
    EXPECT_EQ(c().txtSubmitURL->text(), QLatin1String(SubmitURLStart));
    EXPECT_EQ(c().txtSubmitURLDesc->toPlainText(), QString());
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ExchangeWindow, AnUntouchedOrEmptyAddressOrAnyOtherAnswerSendsNothing)
{
    c().tabExchange->setCurrentIndex(1);
    const struct {
        QString address;
        MsgAnswer answer;
    } cases[] = {
        {QLatin1String(SubmitURLStart), MsgAnswer::Yes},
        {QString(), MsgAnswer::Yes},
        {QStringLiteral("http://a.example/"), MsgAnswer::No},
        {QStringLiteral("http://a.example/"), MsgAnswer::Cancel},
    };
    // One answer is queued per case, so each click consumes exactly one.
    for (const auto &c : cases) {
        this->c().txtSubmitURL->setText(c.address);
        messages.answers.enqueue(c.answer);
        this->c().cmdSubmit->click();
    }
    // Four questions for four clicks: the untouched and the empty address still bring the
    // question, yet no case reaches the server.
    EXPECT_EQ(messages.shown.size(), 4) << "the question comes first";
    EXPECT_TRUE(web.received().isEmpty());
}

TEST_F(ExchangeWindow, TheDescriptionTakesEightyCharacters)
{
    c().txtSubmitURLDesc->setPlainText(QString(100, u'a'));
    // A 100-character text is cut to its first 80.
    EXPECT_EQ(c().txtSubmitURLDesc->toPlainText(), QString(80, u'a'));
}

TEST_F(ExchangeWindow, AReportAsksSendsTheNoticeAndThanks)
{
    const QString base = useBase(1);
    // One address plus padding, so the list holds it as the selected row 0.
    web.page(base + QStringLiteral("08/sites.dat"), "http://bad.example/?a&b*x\n" + Padding);
    web.page(base + QStringLiteral("admin/script.php"), "ok");
    findAgain();
    // The first report is declined, the second accepted.
    messages.answers.enqueue(MsgAnswer::No);
    c().cmdReport->click();
    messages.answers.enqueue(MsgAnswer::Yes);
    c().cmdReport->click();
    // Two questions and the thanks "#115".
    ASSERT_EQ(messages.shown.size(), 3);
    // From the text "#114 VARNEWLINE" the message reads #114, the address and a CRLF. The question
    // offers Yes, No and Cancel.
    EXPECT_EQ(messages.shown.at(0).text, QStringLiteral("#114 http://bad.example/?a&b\r\n"));
    EXPECT_EQ(messages.shown.at(0).buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(messages.shown.at(2).text, QStringLiteral("#115"));
    // One hit only: the declined report sent nothing.
    EXPECT_EQ(web.hits(QStringLiteral("/ex1/admin/script.php")), 1);
    // The notice carries an HTML link whose & is written &amp;, all inside the encoded parameter.
    EXPECT_TRUE(web.received().last().target.contains(
        QStringLiteral("%3Ca%20href%3D%22http%3A%2F%2Fbad.example%2F%3Fa%26amp%3Bb%22%20target%3D_blank%3E")));
}

TEST_F(ExchangeWindow, ASilentServerGivesTheWindowBackAfterTheTimeLimit)
{
    // The idle limit is made long, so only the 300 ms response wait can end the request.
    Limits::IdleTimeoutMs = 10 * 60 * 1000;
    Limits::ResponseWaitMs = 300;
    web.hang(useBase(1) + QStringLiteral("08/sites.dat"));
    // The hanging list ends in the note, and the window is enabled again.
    EXPECT_EQ(findAgain(), QStringList{QStringLiteral("#111")});
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ExchangeWindow, ClosingDuringARequestEndsItAndThenTheWindow)
{
    // The fixture holds the request until release, so the request is still running when the timer
    // fires.
    web.gated(useBase(1) + QStringLiteral("08/sites.dat"), "http://late.example/*x\n");
    QPointer<FrmExchange> alive(window);
    // The zero timer fires inside findAgain's click, while the request runs and events are
    // processed.
    QTimer::singleShot(0, window, [&] {
        HttpFixture::waitUntil([&] { return web.holding(QStringLiteral("/ex1/08/sites.dat")); });
        // The window is disabled while its request runs.
        EXPECT_FALSE(window->isEnabled());
        window->close();
        EXPECT_TRUE(window->isVisible()) << "the window waits for its request";
    });
    findAgain();
    // Once the request ends the deferred close takes effect: the window is hidden and ExchangeOpen
    // is cleared.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(engine.flags.ExchangeOpen);
    web.release(QStringLiteral("/ex1/08/sites.dat"));
    // The window deletes itself, so the fixture must not delete it again.
    window = nullptr;
    // Runs the pending deferred deletion, so the QPointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "deleted when closed";
}

// A submission the server did not take is said, and the typed texts stay for another try; no notice
// tells the operator of an entry that is not there.
TEST_F(ExchangeWindow, ASubmissionThatDidNotArriveIsSaidAndTheTextsStay)
{
    // Short enough for the silent-server case to end within the test.
    Limits::ResponseWaitMs = 300;
    ExchangeServerProcess server;
    // The server takes one submission per hour.
    ASSERT_TRUE(server.start({QStringLiteral("--submissions-per-hour"), QStringLiteral("1")}));
    const auto submit = [this](const QString &address) {
        c().tabExchange->setCurrentIndex(1);
        c().txtSubmitURL->setText(address);
        c().txtSubmitURLDesc->setPlainText(QStringLiteral("Trees"));
        messages.answers.enqueue(MsgAnswer::Yes);
        c().cmdSubmit->click();
    };
    Key::ExchangeBase.save(server.base());
    // Uses up the hour's single submission, so a second address is over the share.
    submit(QStringLiteral("http://first.example/"));
    ASSERT_EQ(server.pending().size(), 1) << "the address's share for this hour";
    ASSERT_EQ(server.notices().size(), 1);
    // Cleared so that each case below counts only its own question and failure message.
    messages.shown.clear();

    // Each base is a function, because the error page and the hanging page are registered only
    // when the case calls it.
    const struct {
        const char *what;
        std::function<QString()> base;
        QString address;
    } cases[] = {
        {"over the hourly share", [&] { return server.base(); }, QStringLiteral("http://second.example/")},
        {"refused as no web address", [&] { return server.base(); }, QStringLiteral("javascript:alert(1)")},
        {"no server", [] { return QStringLiteral("http://127.0.0.1:1/"); }, QStringLiteral("http://a.example/")},
        {"an error page",
         [&] {
             web.notFound(useBase(1) + QStringLiteral("08/script.php"), true);
             return web.url(QStringLiteral("/ex1/"));
         },
         QStringLiteral("http://a.example/")},
        {"a silent server",
         [&] {
             web.hang(useBase(2) + QStringLiteral("08/script.php"));
             return web.url(QStringLiteral("/ex2/"));
         },
         QStringLiteral("http://a.example/")},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        Key::ExchangeBase.save(k.base());
        submit(k.address);
        // The question and then "#266" with an exclamation icon, which is the only sign of
        // failure.
        ASSERT_EQ(messages.shown.size(), 2);
        EXPECT_EQ(messages.shown.last().text, QStringLiteral("#266"));
        EXPECT_EQ(messages.shown.last().icon, MsgIcon::Exclamation);
        messages.shown.clear();
        // Both texts stay for another try.
        EXPECT_EQ(c().txtSubmitURL->text(), k.address);
        EXPECT_EQ(c().txtSubmitURLDesc->toPlainText(), QStringLiteral("Trees"));
        EXPECT_TRUE(window->isEnabled());
    }
    // No case added an entry or a notice on the server.
    EXPECT_EQ(server.pending().size(), 1);
    EXPECT_EQ(server.notices().size(), 1);
    // The fixture saw only the error-page and hanging requests, and the admin script was never
    // called, so no notice followed a failure.
    EXPECT_TRUE(web.received().size() == 2 && web.hits(QStringLiteral("/ex1/admin/script.php")) == 0);
    // The window's connection ends before the server does, which would otherwise wait for it.
    delete window;
    window = nullptr;
}

// The whole way against the reference server: a submission arrives intact, approved entries come back.
TEST_F(ExchangeWindow, WorksWithTheReferenceServer)
{
    ExchangeServerProcess server;
    ASSERT_TRUE(server.start());
    Key::ExchangeBase.save(server.base());
    c().tabExchange->setCurrentIndex(1);
    c().txtSubmitURL->setText(QStringLiteral("http://a.example/?x=1&y=<2>"));
    c().txtSubmitURLDesc->setPlainText(QStringLiteral("Bäume & Sträucher"));
    messages.answers.enqueue(MsgAnswer::Yes);
    c().cmdSubmit->click();
    // A pending entry is tab-separated. The address arrives intact, while the & of the description
    // is dropped and leaves two spaces.
    EXPECT_EQ(server.pending(), QStringList{QStringLiteral("1\t08\thttp://a.example/?x=1&y=<2>\tBäume  Sträucher")});

    // Seven more submissions go straight through the request functions, without the window.
    HttpTransfer inet(HttpTransfer::Purpose::Exchange);
    for (int i = 1; i <= 7; ++i)
        SendExchangeRequest(inet, SubmissionAddress(QStringLiteral("08"), QStringLiteral("http://s%1.example/").arg(i),
                                                    QStringLiteral("Site %1").arg(i)));
    // Eight approved entries make the list longer than six lines, so six rows are shown.
    server.approveAll();
    c().tabExchange->setCurrentIndex(0);
    const QStringList shown = findAgain();
    ASSERT_EQ(shown.size(), 6);
    select(5);
    // The last row is taken into the main view.
    c().cmdApply->click();
    EXPECT_EQ(view.texts.value(Control::txtURL), shown.at(5));
    // The first notice the server recorded is the one for the window's own submission.
    EXPECT_TRUE(server.notices().first().contains(QStringLiteral("Neueintrag")));
    // The window's connection ends before the server does, which would otherwise wait for it.
    delete window;
    window = nullptr;
}
} // namespace

