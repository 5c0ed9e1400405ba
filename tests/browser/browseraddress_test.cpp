/*
 * Tests how the main window fills its address box from a running browser, through the grab button,
 * the F3 action and the -iestart start. Each test serves browser helpers with DdePeer, built from
 * a service name and the reply it sends, or writes a profile and session with FirefoxFixture. It
 * then checks the box, the requests each peer recorded and the messages the program showed.
 * BrowserAddressTest starts the program with a known address in the box, so an unchanged box means
 * no source answered. IEStart leaves the start to each test so the command line can vary, and
 * ShownPicturesStart adds a fixture site whose pictures the helper hands over.
 */
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/browserintegration.h"
#include "core/constants.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "firefoxfixture.h"
#include "platform/ddeclient.h"
#include "platform/shownpictures.h"
#include "programfixture.h"
#include "support/ddepeer.h"
#include "support/fixturesite.h"
#include "support/privatedesktop.h"
#include "ui/mainwindow.h"

namespace {
// The text the language files of the fixture give text 160.
const QString NoAddress = QStringLiteral("Deutsch-160");

class BrowserAddressTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Saved before start() so the started program reads it.
        Key::Notify.save(0);
        ASSERT_TRUE(start());
        // A known text lets every test tell a box no source touched from one a source filled.
        url()->setText(QStringLiteral("http://before.example/"));
    }
    void TearDown() override
    {
        // Restored because the time-out test lowers this limit, and the assignment outlives the
        // test.
        Limits::DdeReplyWaitMs = 5000;
        ProgramFixture::TearDown();
    }

    QLineEdit *url() { return child<QLineEdit>(QStringLiteral("txtURL")); }
    // Each click runs one search of the address sources in their order.
    void grab() { QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdGrabURL")), Qt::LeftButton); }
};

// Both helpers serve, yet only iexplore is asked, so iexplore comes before opera and its answer
// ends the search.
TEST_F(BrowserAddressTest, TheFirstBrowserInTheOrderGivesTheAddress)
{
    DdePeer opera(QStringLiteral("opera"), "\"http://opera.example/\",\"Opera\"\n");
    DdePeer ie(QStringLiteral("iexplore"), "\"http://ie.example/\",\"IE\"\n");
    grab();
    EXPECT_EQ(url()->text(), QStringLiteral("http://ie.example/"));
    // The raw reply appears here without its trailing line feed.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtActURL"))->text(), QStringLiteral("\"http://ie.example/\",\"IE\""));
    // A test request, then the one that takes the address.
    EXPECT_EQ(ie.requests().size(), 2);
    EXPECT_TRUE(opera.requests().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Cases: a quoted first field is taken whole, commas included; an empty quoted field still counts
// as an answer and empties the box; an unquoted reply, a quoted one whose body alone fills
// MaxReplyBytes, or no reply leave the box as it was and show the no-address message once.
TEST_F(BrowserAddressTest, RepliesOfEveryShape)
{
    const struct {
        const char *name;
        QByteArray reply;
        bool answered;
        QString address;
    } cases[] = {
        {"a comma in the address", "\"http://a.example/x?l=1,2\",\"T\"\n", true,
         QStringLiteral("http://a.example/x?l=1,2")},
        {"an empty first field", "\"\",\"Leere Seite\"\n", true, QString()},
        {"no quotes", "http://a.example/,Title\n", false, {}},
        {"an over-long reply", '"' + QByteArray(Dde::MaxReplyBytes, 'a') + "\"\n", false, {}},
        {"nothing", "", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each pass so the message count and the expected unchanged text belong to this
        // case alone.
        messages.shown.clear();
        url()->setText(QStringLiteral("http://before.example/"));
        // The peer lives for one pass, so only this case's helper serves.
        DdePeer mozilla(QStringLiteral("mozilla"), c.reply);
        grab();
        EXPECT_EQ(url()->text(), c.answered ? c.address : QStringLiteral("http://before.example/"));
        EXPECT_EQ(shownCount(NoAddress), c.answered ? 0 : 1);
    }
}

TEST_F(BrowserAddressTest, AfterATimeOutNoFurtherRequestIsMadeInThisRun)
{
    // Lowered so the helper that never answers costs 300 ms per request rather than the default
    // wait.
    Limits::DdeReplyWaitMs = 300;
    // iexplore comes before opera, so its silence is met first.
    DdePeer ie(QStringLiteral("iexplore"), {}, DdePeer::Behaviour::NeverAnswers);
    DdePeer opera(QStringLiteral("opera"), "\"http://opera.example/\",\"O\"\n");
    grab();
    EXPECT_EQ(url()->text(), QStringLiteral("http://before.example/"));
    EXPECT_EQ(shownCount(NoAddress), 1);
    // The second grab asks no helper: iexplore keeps its one timed-out request and opera, which
    // would answer, stays unasked, yet the message still shows.
    grab();
    EXPECT_EQ(shownCount(NoAddress), 2);
    EXPECT_EQ(ie.requests().size(), 1);
    EXPECT_TRUE(opera.requests().isEmpty());
    // This flag on the address state is what makes later grabs pass over the helpers for the rest
    // of the run.
    EXPECT_TRUE(program->mainWindow()->findChild<BrowserIntegration *>()->address().DdeTimedOut);
}

// No helper serves, so the session of the default profile named in installs.ini answers, giving
// the address of the selected tab of the selected window.
TEST_F(BrowserAddressTest, WithoutABrowserHelperTheFirefoxSessionGivesTheAddress)
{
    FirefoxFixture firefox;
    const QString profile = firefox.makeProfile(QStringLiteral("Profiles/x.default-release"));
    firefox.writeInstalls({QStringLiteral("Profiles/x.default-release")});
    firefox.writeSession(profile, FirefoxFixture::session(QStringLiteral("http://session.example/")));
    grab();
    EXPECT_EQ(url()->text(), QStringLiteral("http://session.example/"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A new user's Firefox keeps its profiles in the configuration directory, not in ~/.mozilla.
TEST_F(BrowserAddressTest, TheSessionOfTodaysFirefoxInTheConfigurationDirectory)
{
    // The fixture directory lies under the configuration directory, with the profile path relative
    // to it.
    FirefoxFixture firefox(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mozilla/firefox"));
    const QString profile = firefox.makeProfile(QStringLiteral("abc.default-esr"));
    firefox.writeInstalls({QStringLiteral("abc.default-esr")});
    firefox.writeSession(profile, FirefoxFixture::session(QStringLiteral("http://xdg.example/")));
    grab();
    EXPECT_EQ(url()->text(), QStringLiteral("http://xdg.example/"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The browsers of the Chromium family answer through Vantrel's extension, after the four helpers
// and before Firefox's session.
TEST_F(BrowserAddressTest, TheChromiumFamilyComesAfterTheFourHelpersAndBeforeTheSession)
{
    FirefoxFixture firefox;
    const QString profile = firefox.makeProfile(QStringLiteral("p"));
    firefox.writeInstalls({QStringLiteral("p")});
    firefox.writeSession(profile, FirefoxFixture::session(QStringLiteral("http://session.example/")));
    // The session below would also answer, so taking chromium's address shows that chromium comes
    // before it; chromium gets the same request twice, a test request and the one that takes the
    // address.
    DdePeer chromium(QStringLiteral("chromium"), "\"http://chromium.example/\",\"C\"\n");
    grab();
    EXPECT_EQ(url()->text(), QStringLiteral("http://chromium.example/"));
    EXPECT_EQ(chromium.requests(),
              QList<QByteArray>({"chromium|WWW_GetWindowInfo\t-1", "chromium|WWW_GetWindowInfo\t-1"}));
    {
        // Serves only inside this block; phoenix wins while chromium gets no new request, so
        // phoenix comes before chromium.
        DdePeer phoenix(QStringLiteral("phoenix"), "\"http://phoenix.example/\",\"P\"\n");
        grab();
        EXPECT_EQ(url()->text(), QStringLiteral("http://phoenix.example/"));
        EXPECT_EQ(chromium.requests().size(), 2);
    }
}

TEST_F(BrowserAddressTest, ANetscapeWindowComesAfterTheSession)
{
    // The window search needs a display.
    if (!HasTestDisplay())
        GTEST_SKIP() << "no Xvfb";
    TestWindows windows;
    TestWindows::Options field;
    // A top window with this title and an Edit child holding the address; with no helper and no
    // session, only this window can answer.
    field.parent = windows.create(QStringLiteral("Bilder - Netscape"));
    field.className = "Edit";
    windows.create(QStringLiteral("http://netscape.example/"), field);
    grab();
    EXPECT_EQ(url()->text(), QStringLiteral("http://netscape.example/"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(BrowserAddressTest, WithNoSourceTheMessageSaysSoAndTheBoxKeepsItsText)
{
    // Nothing serves and no profile exists.
    grab();
    EXPECT_EQ(url()->text(), QStringLiteral("http://before.example/"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).text, NoAddress);
    // A plain message with an OK button only.
    EXPECT_EQ(messages.shown.at(0).icon, MsgIcon::None);
    EXPECT_EQ(messages.shown.at(0).buttons, MsgButtons::Ok);
}

TEST_F(BrowserAddressTest, F3ScansTheAddressOnlyWhenItChanged)
{
    // The start page alone is enough to show that the scan ran.
    child<QScrollBar>(QStringLiteral("scrLevel"))->setValue(-1);
    // site.url gives pages on the fixture site, whose received() list shows every request the scan
    // made.
    FixtureSite site;
    const QString page = site.url(QStringLiteral("/index.htm"));
    DdePeer opera(QStringLiteral("opera"), '"' + page.toUtf8() + "\",\"Bilder\"\n");
    auto *findAndScan = child<QAction>(QStringLiteral("ml_FindnScan"));
    // The action is the one bound to F3.
    EXPECT_EQ(findAndScan->shortcut(), QKeySequence(Qt::Key_F3));
    findAndScan->trigger();
    EXPECT_EQ(url()->text(), page);
    Engine &engine = program->engine();
    // The scan ran to its end within trigger() and found at least two files.
    EXPECT_FALSE(engine.scan.IsScanning);
    EXPECT_GE(engine.found.count(), 2);
    // Kept to show that the second trigger fetches nothing.
    const qsizetype fetched = site.site.received().size();
    EXPECT_GT(fetched, 0);

    // The same address again, so no scan runs and the site's count stays put.
    findAndScan->trigger();
    EXPECT_EQ(site.site.received().size(), fetched);
    // Closes the program's kept-alive connections before the site stops.
    program.reset();
}

// No SetUp of its own, so each test calls start() itself, with or without -iestart.
class IEStart : public ProgramFixture
{
};

TEST_F(IEStart, TheStartFromTheBrowserTakesItsAddress)
{
    // On a normal start this saved address would fill the box; -iestart replaces it with the
    // browser's.
    Key::URL.save(QStringLiteral("http://saved.example/"));
    DdePeer ie(QStringLiteral("iexplore"), "\"http://ie.example/page.htm\",\"IE\"\n");
    DdePeer opera(QStringLiteral("opera"), "\"http://opera.example/\",\"O\"\n");
    ASSERT_TRUE(start({QStringLiteral("-iestart")}));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), QStringLiteral("http://ie.example/page.htm"));
    // The address, then the pictures the browser showed on it; this helper has none.
    EXPECT_EQ(ie.requests(), QList<QByteArray>({"iexplore|WWW_GetWindowInfo\t-1", "iexplore|ShownPictures\t-1"}));
    // The first answer ends the search, so opera is never asked.
    EXPECT_TRUE(opera.requests().isEmpty());
    // The helper lists no pictures, so nothing is found, and the start flag is cleared once
    // start() returns.
    EXPECT_EQ(program->engine().found.count(), 0);
    EXPECT_FALSE(program->engine().flags.IsStarting);
}

// The pictures of the page as the browser rendered it, handed over with the button: each goes
// through the evaluation of a found file, with the browser's true height and width.
class ShownPicturesStart : public IEStart
{
protected:
    void SetUp() override
    {
        IEStart::SetUp();
        Key::RunWizard.save(0);
        // Set after the site member exists, so the address points at the running fixture site.
        page = site.url(QStringLiteral("/index.htm"));
    }
    void TearDown() override
    {
        // Closes the program's kept-alive connections before the site stops.
        program.reset();
        IEStart::TearDown();
    }

    // The helper's answers: the page, and the given pictures shown on pageShown.
    QMap<QByteArray, QByteArray> replies(const ShownPictures &shown) const
    {
        // Replies keyed by request topic: the address first, then the encoded pictures, each
        // ending in a line feed.
        return {{"WWW_GetWindowInfo", '"' + page.toUtf8() + "\",\"Bilder\"\n"},
                {"ShownPictures", EncodeShownPictures(shown) + '\n'}};
    }

    FixtureSite site;
    QString page;
};

TEST_F(ShownPicturesStart, EachPictureIsEvaluatedWithItsTrueSize)
{
    // At least 100 pixels wide: the browser's sizes decide, the page's tags give none for these.
    Key::Filter.save(1);
    // Read with Key::Filter above as the width filter; no height filter is set.
    Key::scrFilterW.save(QStringLiteral("-100"));
    ShownPictures shown{page, {}};
    // The list: a1 at 640 by 480, root.gif with 0 by 0 (no size known), g1 only 50 wide, and a1
    // again.
    shown.add(site.url(QStringLiteral("/pics/a1.jpg")), 640, 480);
    shown.add(site.url(QStringLiteral("/pics/root.gif")), 0, 0);
    shown.add(site.url(QStringLiteral("/gallery/g1.jpg")), 50, 400);
    shown.add(site.url(QStringLiteral("/pics/a1.jpg")), 640, 480);
    DdePeer ie(QStringLiteral("iexplore"), replies(shown));
    ASSERT_TRUE(start({QStringLiteral("-iestart")}));

    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), page);
    const FoundListModel &found = program->engine().found;
    // Two rows: the repeated a1 counts once, and g1 fails the width filter before it is ever
    // fetched.
    ASSERT_EQ(found.count(), 2);
    const struct {
        QString address, height, width;
    } rows[] = {{site.url(QStringLiteral("/pics/a1.jpg")), QStringLiteral("480"), QStringLiteral("640")},
                {site.url(QStringLiteral("/pics/root.gif")), QStringLiteral("Deutsch-140"), QStringLiteral("Deutsch-140")}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const FoundFile &f = found.record(i);
        EXPECT_EQ(f.Address, rows[i].address);
        EXPECT_EQ(f.PageAddress, page);
        EXPECT_EQ(f.Height, rows[i].height);
        EXPECT_EQ(f.Width, rows[i].width);
        // The size probe ran as for any found file.
        EXPECT_EQ(f.Size, QString::number(site.sizeOf(rows[i].address)));
    }
    // Nothing was read from the page itself, and the run ended.
    EXPECT_EQ(site.site.hits(QStringLiteral("/index.htm")), 0);
    // The filtered picture was never requested, so its size came from the browser alone.
    EXPECT_EQ(site.site.hits(QStringLiteral("/gallery/g1.jpg")), 0);
    EXPECT_FALSE(program->engine().scan.IsScanning);
}

// The address is taken in each case; only the pictures are refused.
TEST_F(ShownPicturesStart, PicturesOfAnotherPageOrABrokenReplyAddNothing)
{
    ShownPictures elsewhere{site.url(QStringLiteral("/gallery/index.htm")), {}};
    elsewhere.add(site.url(QStringLiteral("/gallery/g1.jpg")), 80, 60);
    const struct {
        const char *name;
        QByteArray reply;
    } cases[] = {
        {"another page", EncodeShownPictures(elsewhere)},
        {"no JSON", "\"" + page.toUtf8() + "\",\"Bilder\""},
        {"pictures with a line feed", R"({"page":")" + page.toUtf8() + R"(","pictures":[["http://a/b\n.jpg",1,1]]})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh peer for each pass, answering both topics.
        DdePeer ie(QStringLiteral("iexplore"), {{"WWW_GetWindowInfo", '"' + page.toUtf8() + "\",\"B\"\n"},
                                                {"ShownPictures", c.reply + '\n'}});
        ASSERT_TRUE(start({QStringLiteral("-iestart")}));
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), page);
        EXPECT_EQ(program->engine().found.count(), 0);
        // Ends the program so the next pass can start a new one, and its connections close first.
        program.reset();
    }
}

TEST_F(ShownPicturesStart, AtMostTenThousandPictures)
{
    Key::DontFingerFiles.save(1);
    QByteArray pictures;
    // i runs from 0 to MaxCount inclusive, one picture more than the limit; the count of 10000
    // below shows the extra one is dropped.
    for (int i = 0; i <= ShownPictureLimits::MaxCount; ++i)
        pictures += (i ? ",[\"" : "[\"") + site.url(QStringLiteral("/p%1.jpg").arg(i)).toUtf8() + "\",10,10]";
    DdePeer ie(QStringLiteral("iexplore"),
               {{"WWW_GetWindowInfo", '"' + page.toUtf8() + "\",\"B\"\n"},
                {"ShownPictures", R"({"page":")" + page.toUtf8() + R"(","pictures":[)" + pictures + "]}\n"}});
    ASSERT_TRUE(start({QStringLiteral("-iestart")}));
    EXPECT_EQ(program->engine().found.count(), 10000);
}

// Opera serves, but -iestart does not take its address, so the saved address stays and no message
// shows.
TEST_F(IEStart, WithoutABrowserTheBoxKeepsTheSavedAddress)
{
    Key::URL.save(QStringLiteral("http://saved.example/"));
    DdePeer opera(QStringLiteral("opera"), "\"http://opera.example/\",\"O\"\n");
    ASSERT_TRUE(start({QStringLiteral("-iestart")}));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), QStringLiteral("http://saved.example/"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(IEStart, ANormalStartAsksNoBrowser)
{
    // Without -iestart the start asks no helper at all.
    DdePeer ie(QStringLiteral("iexplore"), "\"http://ie.example/\",\"IE\"\n");
    ASSERT_TRUE(start());
    EXPECT_TRUE(ie.requests().isEmpty());
}
} // namespace
