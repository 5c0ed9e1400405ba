#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "programfixture.h"
#include "support/fixturesite.h"
#include "support/qtprinters.h"
#include "ui/frmwizard.h"
#include "ui/mainwindow.h"
#include "widgets/progressbar.h"

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QString text(int k)
{
    return LangText(k);
}

// A program whose texts 106, 189 and 197 carry their "VAR", a small site and an empty download area.
class Wizard : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        QFile file(appDir.path() + s("/vtlng/Deutsch.vtlng"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int k = 1; k <= TestLanguageLines; ++k) {
            const bool withValue = k == 106 || k == 189 || k == 197;
            file.write((s("Deutsch-") + QString::number(k) + (withValue ? s(" VAR") : QString()) + s("\r\n")).toUtf8());
        }
        file.close();
        web.page(s("/p.htm"), QByteArrayLiteral("<img src=\"a.jpg\"><img src=\"b.gif\">"));
        web.file(s("/a.jpg"), QByteArrayLiteral("first picture"));
        web.file(s("/b.gif"), QByteArrayLiteral("second"), "image/gif");
        ASSERT_TRUE(start());
    }

    // The wizard over the main window, shown without its modal loop so that the test drives it.
    FrmWizard &open()
    {
        wizard = new FrmWizard(program->engine(), &window());
        wizard->show();
        return *wizard;
    }
    template <typename T = QWidget> T *control(const char *name)
    {
        T *found = wizard->findChild<T *>(s(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString mainAddress() { return program->engine().view().text(Control::txtURL); }
    void type(const char *box, const QString &value) { control<QLineEdit>(box)->setText(value); }
    void click(const char *button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    HttpFixture web;
    QTemporaryDir out;
    QPointer<FrmWizard> wizard;
};

TEST_F(Wizard, NextSearchesPreviousSearchesAgainAndADeclinedDirectoryStaysOnTheFirstStep)
{
    program->engine().view().setText(Control::txtURL, web.url(s("/p.htm")));
    open();
    EXPECT_EQ(control<QLineEdit>("txtURL")->text(), web.url(s("/p.htm")));
    const QString dir = out.path() + s("/new");
    type("txtDir", dir + u'/');

    struct Step {
        const char *button;
        MsgAnswer answer;
        int step;
        // The heading: the opening's text 187 until a step is shown, then the step's name.
        int heading;
        bool searches;
        int questions;
    };
    const Step steps[] = {
        {"cmdNext", MsgAnswer::No, 0, 187, false, 1},
        {"cmdNext", MsgAnswer::Cancel, 0, 187, false, 2},
        {"cmdNext", MsgAnswer::Yes, 1, 185, true, 3},
        {"cmdNext", MsgAnswer::Yes, 2, 186, false, 3},
        // Back to the search: the directory is checked again (it exists now) and the page searched again.
        {"cmdPrevious", MsgAnswer::Yes, 1, 185, true, 3},
        {"cmdPrevious", MsgAnswer::Yes, 0, 184, false, 3},
    };
    for (const Step &st : steps) {
        SCOPED_TRACE(testing::Message() << st.button << " to " << st.step);
        messages.answers.clear();
        messages.answers.enqueue(st.answer);
        const int hitsBefore = web.hits(s("/p.htm"));
        click(st.button);
        EXPECT_EQ(wizard->currentStep(), st.step);
        EXPECT_EQ(control<QLabel>("lblMain(0)")->text(), text(st.heading));
        for (int i = 0; i < 3; ++i) {
            const QString name = s("fraMain(") + QString::number(i) + u')';
            EXPECT_EQ(wizard->findChild<QWidget *>(name)->isEnabled(), i == st.step) << i;
        }
        EXPECT_EQ(control<QPushButton>("cmdNext")->isEnabled(), st.step != 2);
        EXPECT_EQ(control<QPushButton>("cmdPrevious")->isEnabled(), st.step != 0);
        EXPECT_EQ(web.hits(s("/p.htm")) > hitsBefore, st.searches);
        EXPECT_EQ(messages.shown.size(), st.questions);
    }
    EXPECT_EQ(messages.shown.at(0).text, text(106).replace(s("VAR"), dir));
    EXPECT_EQ(messages.shown.at(0).buttons, MsgButtons::YesNoCancel);
    // The trailing "/" is gone from the box and from what is stored.
    EXPECT_EQ(control<QLineEdit>("txtDir")->text(), dir);
    EXPECT_EQ(Key::OutputDir.value(), dir);
    EXPECT_EQ(program->engine().OutputDir, dir);
    EXPECT_EQ(control<QLabel>("lblMain(2)")->text(), text(189).replace(s("VAR"), web.url(s("/p.htm"))));
    EXPECT_EQ(control<QLabel>("lblSearching(1)")->text(), text(197).replace(s("VAR"), s("2")));
    EXPECT_TRUE(control<QLabel>("lblSearching(2)")->isVisibleTo(wizard));
    EXPECT_FALSE(control<QLabel>("lblSearching(0)")->isVisibleTo(wizard));
    EXPECT_EQ(program->engine().found.count(), 2);
}

TEST_F(Wizard, ADirectoryThatCannotBeCreatedKeepsDisplayAndCountOnTheFirstStep)
{
    QFile blocker(out.filePath(s("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    program->engine().view().setText(Control::txtURL, web.url(s("/p.htm")));
    open();
    type("txtDir", out.filePath(s("file/sub")));
    messages.answers.enqueue(MsgAnswer::Yes);
    click("cmdNext");
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown.at(1).text, text(107));
    EXPECT_EQ(messages.shown.at(1).icon, MsgIcon::Exclamation);
    EXPECT_EQ(wizard->currentStep(), 0);
    EXPECT_FALSE(control<QPushButton>("cmdPrevious")->isEnabled());
    EXPECT_EQ(web.hits(s("/p.htm")), 0);

    // The count went back too: the next Next leads to the search, not past it.
    type("txtDir", out.path());
    click("cmdNext");
    EXPECT_EQ(wizard->currentStep(), 1);
    EXPECT_GT(web.hits(s("/p.htm")), 0);
}

// After every click of each sequence the wizard shows the step it counts: its name in the heading,
// its panel the only one enabled, Previous only past the first step and Next only before the last.
// The directory may vanish while the wizard stands on a later step; going back then checks it again.
TEST_F(Wizard, TheHeadingIsTheCurrentStepsAfterEveryClick)
{
    enum class Outside { Nothing, RemoveDirectory, FileInItsPlace };
    struct Click {
        const char *button;
        int step;
        MsgAnswer answer = MsgAnswer::Yes;
        Outside before = Outside::Nothing;
    };
    const struct {
        const char *name;
        std::vector<Click> clicks;
    } sequences[] = {
        {"forward and back to the start",
         {{"cmdNext", 1}, {"cmdNext", 2}, {"cmdPrevious", 1}, {"cmdPrevious", 0}, {"cmdPrevious", 0}, {"cmdNext", 1}}},
        {"a declined directory first", {{"cmdNext", 0, MsgAnswer::No}, {"cmdNext", 1}, {"cmdPrevious", 0}}},
        // The directory removed on the last step and its creation declined: back on the first step,
        // where Previous leads nowhere.
        {"removed, then declined",
         {{"cmdNext", 1},
          {"cmdNext", 2},
          {"cmdPrevious", 0, MsgAnswer::No, Outside::RemoveDirectory},
          {"cmdPrevious", 0},
          {"cmdPrevious", 0},
          {"cmdNext", 1},
          {"cmdNext", 2}}},
        {"removed, then cancelled",
         {{"cmdNext", 1},
          {"cmdNext", 2},
          {"cmdPrevious", 0, MsgAnswer::Cancel, Outside::RemoveDirectory},
          {"cmdNext", 1}}},
        // Text 107: the directory cannot be made again.
        {"removed, a file in its place",
         {{"cmdNext", 1},
          {"cmdNext", 2},
          {"cmdPrevious", 0, MsgAnswer::Yes, Outside::FileInItsPlace},
          {"cmdPrevious", 0},
          {"cmdNext", 0}}},
    };
    program->engine().view().setText(Control::txtURL, web.url(s("/p.htm")));
    int n = 0;
    for (const auto &sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        const QString dir = out.path() + s("/dir") + QString::number(++n);
        open();
        type("txtDir", dir);
        int clickNo = 0;
        for (const Click &c : sequence.clicks) {
            SCOPED_TRACE(testing::Message() << "click " << ++clickNo << ": " << c.button);
            if (c.before != Outside::Nothing) {
                ASSERT_TRUE(QDir(dir).removeRecursively());
            }
            if (c.before == Outside::FileInItsPlace) {
                QFile file(dir);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
            messages.answers.clear();
            messages.answers.enqueue(c.answer);
            click(c.button);
            const int step = wizard->currentStep();
            ASSERT_EQ(step, c.step);
            // The opening shows the first step's name as text 187, the same words as text 184.
            const QString heading = control<QLabel>("lblMain(0)")->text();
            // Asserted, so that a wizard that has parted from its count is clicked no further.
            ASSERT_TRUE(heading == text(184 + step) || (step == 0 && heading == text(187))) << qPrintable(heading);
            for (int i = 0; i < 3; ++i) {
                const QString panel = s("fraMain(") + QString::number(i) + u')';
                ASSERT_EQ(wizard->findChild<QWidget *>(panel)->isEnabled(), i == step) << i;
            }
            ASSERT_EQ(control<QPushButton>("cmdPrevious")->isEnabled(), step != 0);
            ASSERT_EQ(control<QPushButton>("cmdNext")->isEnabled(), step != 2);
        }
        messages.answers.enqueue(MsgAnswer::Yes);
        wizard->close();
        delete wizard;
    }
}

// The directory typed with blanks around it is the one searched for, stored and downloaded into;
// one that does not start at the root is refused with text 264 and the wizard stays on its step.
TEST_F(Wizard, ATypedDirectoryIsUsedWithoutItsBlanksAndMustStartAtTheRoot)
{
    const QString dir = out.path() + s("/fotos");
    ASSERT_TRUE(QDir().mkdir(dir));
    program->engine().view().setText(Control::txtURL, web.url(s("/p.htm")));
    open();
    type("txtDir", s("bilder"));
    click("cmdNext");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, text(264).replace(s("VAR"), s("bilder")));
    EXPECT_EQ(wizard->currentStep(), 0);
    EXPECT_EQ(web.hits(s("/p.htm")), 0);

    messages.shown.clear();
    type("txtDir", s("  ") + dir + s(" "));
    click("cmdNext");
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(wizard->currentStep(), 1);
    EXPECT_EQ(control<QLineEdit>("txtDir")->text(), dir);
    EXPECT_EQ(Key::OutputDir.value(), dir);
    EXPECT_EQ(program->engine().OutputDir, dir);
    click("cmdNext");
    click("cmdDownload");
    const QString hostDir = dir + s("/127.0.0.1") + QString::number(web.port());
    EXPECT_EQ(QDir(hostDir).entryList(QDir::Files), (QStringList{s("a.jpg"), s("b.gif")}));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{s("fotos")});
    EXPECT_EQ(dialogs.opened, QStringList{dir});
}

// Runs action once, as soon as done() holds, while the wizard's own handler is still running.
class WhenReady
{
public:
    WhenReady(std::function<bool()> done, std::function<void()> action)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, done, action] {
            if (!done())
                return;
            m_poll.stop();
            action();
        });
        m_poll.start(5);
    }

private:
    QTimer m_poll;
};

TEST_F(Wizard, CancelDuringTheSearchStopsItClearsTheListAndAsksAboutTheStart)
{
    web.page(s("/two.htm"), QByteArrayLiteral("<img src=\"a.jpg\"><img src=\"held.jpg\">"));
    web.gated(s("/held.jpg"), QByteArrayLiteral("held"));
    program->engine().view().setText(Control::txtURL, web.url(s("/two.htm")));
    open();
    type("txtDir", out.path());
    QString dots;
    // Waits for the first tick of the search text, then cancels while the probe is held.
    WhenReady cancel(
        [&] { return web.holding(s("/held.jpg")) && control<QLabel>("lblSearching(0)")->text().endsWith(u'.'); },
        [&] {
            dots = control<QLabel>("lblSearching(0)")->text();
            messages.answers.enqueue(MsgAnswer::No);
            click("cmdCancel");
            web.release(s("/held.jpg"));
        });
    click("cmdNext");
    const Engine &engine = program->engine();
    EXPECT_EQ(dots, text(201) + u'.');
    EXPECT_FALSE(engine.scan.IsScanning);
    EXPECT_FALSE(engine.scan.WizardActive);
    EXPECT_EQ(engine.found.count(), 0);
    EXPECT_FALSE(wizard->isVisible());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).text, text(199) + s("\r\n\r\n") + text(200));
    EXPECT_EQ(messages.shown.at(0).icon, MsgIcon::Question);
    EXPECT_EQ(messages.shown.at(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(Key::RunWizard.value(), s("0"));
}

TEST_F(Wizard, CancelDuringTheDownloadEndsItAndSavesNothing)
{
    web.page(s("/slow.htm"), QByteArrayLiteral("<img src=\"stalls.jpg\">"));
    web.stall(s("/stalls.jpg"), 1000000);
    program->engine().view().setText(Control::txtURL, web.url(s("/slow.htm")));
    open();
    type("txtDir", out.path());
    click("cmdNext");
    click("cmdNext");
    ASSERT_EQ(program->engine().found.count(), 1);
    const Engine &engine = program->engine();
    WhenReady cancel([&] { return engine.flags.IsDownloading && web.bytesServed(s("/stalls.jpg")) > 0; },
                     [&] {
                         messages.answers.enqueue(MsgAnswer::Yes);
                         click("cmdCancel");
                     });
    click("cmdDownload");
    EXPECT_FALSE(engine.flags.IsDownloading);
    EXPECT_FALSE(engine.scan.WizardActive);
    EXPECT_EQ(engine.found.count(), 0);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    const QString hostDir = out.path() + s("/127.0.0.1") + QString::number(web.port());
    EXPECT_TRUE(QDir(hostDir).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(Key::RunWizard.value(), s("1"));
}

TEST_F(Wizard, TheStartUpWizardAsksWhetherToComeAgainAndNoStoresZero)
{
    const struct {
        MsgAnswer answer;
        const char *stored;
    } cases[] = {{MsgAnswer::Yes, "1"}, {MsgAnswer::No, "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        program.reset();
        Key::RunWizard.save(1);
        Key::URL.save(s("http://start.example/"));
        messages.shown.clear();
        bool starting = false;
        QString address;
        windows.scripts.enqueue([&](QDialog &dialog) {
            dialog.show();
            starting = program->engine().flags.IsStarting;
            address = dialog.findChild<QLineEdit *>(s("txtURL"))->text();
            messages.answers.enqueue(c.answer);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        windows.shown.clear();
        ASSERT_TRUE(start());
        EXPECT_EQ(windows.shown, QStringList{s("frmWizard")});
        EXPECT_TRUE(starting);
        EXPECT_EQ(address, s("http://start.example/"));
        EXPECT_FALSE(program->engine().flags.IsStarting);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(Key::RunWizard.value(), QLatin1String(c.stored));
    }
    // With "0" the next start shows no wizard.
    program.reset();
    windows.shown.clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(windows.shown.isEmpty());
}

TEST_F(Wizard, TheMenuEntryOpensTheWizardOverTheMainWindow)
{
    windows.shown.clear();
    child<QAction>(s("ml_Wizard"))->trigger();
    EXPECT_EQ(windows.shown, QStringList{s("frmWizard")});
}

// Driven only by keys and clicks, as a user would: the site's pictures arrive byte for byte in a
// directory the wizard creates, the directory is shown, and closing asks nothing.
TEST_F(Wizard, KeysAndClicksDownloadTheSiteIntoANewDirectory)
{
    FixtureSite site;
    const QString dir = out.path() + s("/pictures");
    int rowsFound = 0;
    int barAtEnd = -1;
    windows.scripts.enqueue([&](QDialog &dialog) {
        dialog.show();
        auto *address = dialog.findChild<QLineEdit *>(s("txtURL"));
        address->setFocus();
        QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(address, site.url(s("/index.htm")));
        auto *directory = dialog.findChild<QLineEdit *>(s("txtDir"));
        directory->setFocus();
        QTest::keyClick(directory, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(directory, dir);
        messages.answers.enqueue(MsgAnswer::Yes);
        QTest::keyClick(directory, Qt::Key_Return);
        // The search has ended and Next has the focus.
        rowsFound = program->engine().found.count();
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Space);
        barAtEnd = dialog.findChild<clsProgressBar *>(s("WizardProgressBar"))->Value();
        QTest::mouseClick(dialog.findChild<QPushButton *>(s("cmdCancel")), Qt::LeftButton);
    });
    child<QAction>(s("ml_Wizard"))->trigger();

    const QString hostDir = dir + s("/127.0.0.1") + QString::number(site.site.port());
    const QStringList saved = QDir(hostDir).entryList(QDir::Files);
    // The start page's two pictures and the file behind its link; the wizard follows no page links
    // and leaves the other server's picture out.
    EXPECT_EQ(rowsFound, 3);
    EXPECT_EQ(saved, (QStringList{s("a1.jpg"), s("big1.jpg"), s("root.gif")}));
    for (const FixtureSite::Picture &p : FixtureSite::pictures()) {
        const QString name = p.path.mid(p.path.lastIndexOf(u'/') + 1);
        if (!saved.contains(name))
            continue;
        QFile file(hostDir + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), FixtureSite::PictureBody(p.path, p.size)) << qPrintable(name);
    }
    EXPECT_EQ(barAtEnd, 100);
    EXPECT_EQ(program->engine().found.count(), 0);
    EXPECT_EQ(dialogs.opened, QStringList{dir});
    // Only the question about the new directory; after a download closing asks nothing.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).text, text(106).replace(s("VAR"), dir));
    EXPECT_EQ(Key::RunWizard.value(), s("1"));
    EXPECT_EQ(Key::OutputDir.value(), dir);
}
} // namespace
