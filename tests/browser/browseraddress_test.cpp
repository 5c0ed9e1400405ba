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
        Key::Notify.save(0);
        ASSERT_TRUE(start());
        url()->setText(QStringLiteral("http://before.example/"));
    }
    void TearDown() override
    {
        Limits::DdeReplyWaitMs = 5000;
        ProgramFixture::TearDown();
    }

    QLineEdit *url() { return child<QLineEdit>(QStringLiteral("txtURL")); }
    void grab() { QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdGrabURL")), Qt::LeftButton); }
};

TEST_F(BrowserAddressTest, TheFirstBrowserInTheOrderGivesTheAddress)
{
    DdePeer opera(QStringLiteral("opera"), "\"http://opera.example/\",\"Opera\"\n");
    DdePeer ie(QStringLiteral("iexplore"), "\"http://ie.example/\",\"IE\"\n");
    grab();
    EXPECT_EQ(url()->text(), QStringLiteral("http://ie.example/"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtActURL"))->text(), QStringLiteral("\"http://ie.example/\",\"IE\""));
    // A test request, then the one that takes the address.
    EXPECT_EQ(ie.requests().size(), 2);
    EXPECT_TRUE(opera.requests().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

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
        messages.shown.clear();
        url()->setText(QStringLiteral("http://before.example/"));
        DdePeer mozilla(QStringLiteral("mozilla"), c.reply);
        grab();
        EXPECT_EQ(url()->text(), c.answered ? c.address : QStringLiteral("http://before.example/"));
        EXPECT_EQ(shownCount(NoAddress), c.answered ? 0 : 1);
    }
}

TEST_F(BrowserAddressTest, AfterATimeOutNoFurtherRequestIsMadeInThisRun)
{
    Limits::DdeReplyWaitMs = 300;
    DdePeer ie(QStringLiteral("iexplore"), {}, DdePeer::Behaviour::NeverAnswers);
    DdePeer opera(QStringLiteral("opera"), "\"http://opera.example/\",\"O\"\n");
    grab();
    EXPECT_EQ(url()->text(), QStringLiteral("http://before.example/"));
    EXPECT_EQ(shownCount(NoAddress), 1);
    grab();
    EXPECT_EQ(shownCount(NoAddress), 2);
    EXPECT_EQ(ie.requests().size(), 1);
    EXPECT_TRUE(opera.requests().isEmpty());
    EXPECT_TRUE(program->mainWindow()->findChild<BrowserIntegration *>()->address().DdeTimedOut);
}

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

TEST_F(BrowserAddressTest, ANetscapeWindowComesAfterTheSession)
{
    if (!HasTestDisplay())
        GTEST_SKIP() << "no Xvfb";
    TestWindows windows;
    TestWindows::Options field;
    field.parent = windows.create(QStringLiteral("Bilder - Netscape"));
    field.className = "Edit";
    windows.create(QStringLiteral("http://netscape.example/"), field);
    grab();
    EXPECT_EQ(url()->text(), QStringLiteral("http://netscape.example/"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(BrowserAddressTest, WithNoSourceTheMessageSaysSoAndTheBoxKeepsItsText)
{
    grab();
    EXPECT_EQ(url()->text(), QStringLiteral("http://before.example/"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).text, NoAddress);
    EXPECT_EQ(messages.shown.at(0).icon, MsgIcon::None);
    EXPECT_EQ(messages.shown.at(0).buttons, MsgButtons::Ok);
}

TEST_F(BrowserAddressTest, F3ScansTheAddressOnlyWhenItChanged)
{
    // The start page alone is enough to show that the scan ran.
    child<QScrollBar>(QStringLiteral("scrLevel"))->setValue(-1);
    FixtureSite site;
    const QString page = site.url(QStringLiteral("/index.htm"));
    DdePeer opera(QStringLiteral("opera"), '"' + page.toUtf8() + "\",\"Bilder\"\n");
    auto *findAndScan = child<QAction>(QStringLiteral("ml_FindnScan"));
    EXPECT_EQ(findAndScan->shortcut(), QKeySequence(Qt::Key_F3));
    findAndScan->trigger();
    EXPECT_EQ(url()->text(), page);
    Engine &engine = program->engine();
    EXPECT_FALSE(engine.scan.IsScanning);
    EXPECT_GE(engine.found.count(), 2);
    const qsizetype fetched = site.site.received().size();
    EXPECT_GT(fetched, 0);

    findAndScan->trigger();
    EXPECT_EQ(site.site.received().size(), fetched);
    // Closes the program's kept-alive connections before the site stops.
    program.reset();
}

class IEStart : public ProgramFixture
{
};

TEST_F(IEStart, TheStartFromTheBrowserTakesItsAddress)
{
    Key::URL.save(QStringLiteral("http://saved.example/"));
    DdePeer ie(QStringLiteral("iexplore"), "\"http://ie.example/page.htm\",\"IE\"\n");
    DdePeer opera(QStringLiteral("opera"), "\"http://opera.example/\",\"O\"\n");
    ASSERT_TRUE(start({QStringLiteral("-iestart")}));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), QStringLiteral("http://ie.example/page.htm"));
    EXPECT_EQ(ie.requests().size(), 1);
    EXPECT_TRUE(opera.requests().isEmpty());
    EXPECT_FALSE(program->engine().flags.IsStarting);
}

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
    DdePeer ie(QStringLiteral("iexplore"), "\"http://ie.example/\",\"IE\"\n");
    ASSERT_TRUE(start());
    EXPECT_TRUE(ie.requests().isEmpty());
}
} // namespace
