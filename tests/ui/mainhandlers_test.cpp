/*
 * Drives the main window's event handlers through ProgramFixture, which starts the program, finds
 * widgets and actions by object name with child<>, and records shown messages and stored settings.
 * The MainHandlers tests save any setting keys that must hold at start-up, then start the program
 * once per test, or once per case with program.reset() between cases. FoundListHandlers puts two
 * selected rows in the engine's found list before each of its tests. The download tests run
 * against local HTTP fixtures and reset the program before those fixtures go out of scope.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "programfixture.h"
#include "support/fixturesite.h"
#include "support/httpfixture.h"
#include "ui/mainwindow.h"

namespace {
using MainHandlers = ProgramFixture;

TEST_F(MainHandlers, TheDeepLevelWarningComesOncePerRun)
{
    ASSERT_TRUE(start());
    auto *level = child<QScrollBar>(QStringLiteral("scrLevel"));
    // Each step sets the bar's raw value, and that value is stored as is. The box shows the value
    // negated minus one, so -5 shows "4". The warning count becomes 1 at -5 and stays 1 for -3, -6
    // and -50, so text 206 is shown once per run however deep the level goes afterwards.
    const struct {
        int value;
        const char *shown;
        int warnings;
    } steps[] = {{-4, "3", 0}, {-5, "4", 1}, {-3, "2", 1}, {-6, "5", 1}, {-50, "49", 1}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.value);
        level->setValue(s.value);
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtLevel"))->text(), QLatin1String(s.shown));
        EXPECT_EQ(Key::scrLevel.value(), QString::number(s.value));
        EXPECT_EQ(shownCount(LangText(206)), s.warnings);
    }
    // messages.shown keeps every shown box in order, so its first entry is that warning.
    EXPECT_EQ(messages.shown.constFirst().icon, MsgIcon::Exclamation);
}

// The centre of the scroll bar's arrow that raises the level.
QPoint upArrow(const QScrollBar *bar)
{
    // The option copies the bar's range, position and steps, so the style places the arrow where
    // it does for the real bar.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    // The SubLine arrow lowers the bar's value, which raises the shown level because the box shows
    // minus the value minus one.
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).center();
}

TEST_F(MainHandlers, OneClickOnTheLevelArrowMovesOneStepAndTheWarningStopsItsRepeat)
{
    // Starting at -4 (shown 3) means the first step of the press reaches -5 (shown 4), which
    // warns.
    Key::scrLevel.save(-4);
    ASSERT_TRUE(start());
    auto *level = child<QScrollBar>(QStringLiteral("scrLevel"));
    ASSERT_EQ(level->value(), -4);
    // The arrow held down well past its auto-repeat delay, as a click that the box interrupts is.
    QTest::mousePress(level, Qt::LeftButton, {}, upArrow(level));
    QTest::qWait(1200);
    QTest::mouseRelease(level, Qt::LeftButton, {}, upArrow(level));
    // The value moved exactly one step, even though the press lasted well past the repeat delay.
    EXPECT_EQ(level->value(), -5);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtLevel"))->text(), QStringLiteral("4"));
    EXPECT_EQ(shownCount(LangText(206)), 1);

    // Without a warning, holding the arrow repeats as it always did.
    QTest::mousePress(level, Qt::LeftButton, {}, upArrow(level));
    QTest::qWait(1200);
    QTest::mouseRelease(level, Qt::LeftButton, {}, upArrow(level));
    // Starting from -5, moving more than one step down proves the repeat ran, and the count
    // staying at 1 shows no second warning.
    EXPECT_LT(level->value(), -6);
    EXPECT_EQ(shownCount(LangText(206)), 1);
}

TEST_F(MainHandlers, LevelZeroDisablesLevelOnlyWhichKeepsItsValue)
{
    Key::LevelOnly.save(1);
    ASSERT_TRUE(start());
    auto *levelOnly = child<QCheckBox>(QStringLiteral("chkLevelOnly"));
    auto *level = child<QScrollBar>(QStringLiteral("scrLevel"));
    level->setValue(-1);
    // Value -1 shows level 0.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtLevel"))->text(), QStringLiteral("0"));
    // At level 0 the box is disabled but keeps its check; going back to -3 (level 2) enables it
    // again.
    EXPECT_FALSE(levelOnly->isEnabled());
    EXPECT_TRUE(levelOnly->isChecked());
    level->setValue(-3);
    EXPECT_TRUE(levelOnly->isEnabled());
}

TEST_F(MainHandlers, TheAddressIsKeptUnlessTheUserSaidNot)
{
    // Each case saves a DontSaveURL value and an old address, starts the program, types a new
    // address and reads the stored URL straight away, so the address must be written as the text
    // changes. "0" keeps the new address, while "1" and the non-numeric "ja" both leave no URL
    // stored, the old one included.
    const struct {
        const char *dontSave;
        const char *stored;
    } cases[] = {{"0", "http://pics.example/"}, {"1", "<none>"}, {"ja", "<none>"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dontSave);
        Key::DontSaveURL.save(QLatin1String(c.dontSave));
        Key::URL.save(QStringLiteral("http://old.example/"));
        ASSERT_TRUE(start());
        child<QLineEdit>(QStringLiteral("txtURL"))->setText(QStringLiteral("http://pics.example/"));
        EXPECT_EQ(Stored(Section::Settings, "URL"), QLatin1String(c.stored));
        // Resetting tears the program down so the next case starts afresh with the keys it just
        // saved.
        program.reset();
    }
    // Without a stored address the next start shows the product's address.
    ASSERT_TRUE(start());
    // The last case left no stored address, so the box falls back to text 83.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), LangText(83));
}

TEST_F(MainHandlers, OptionBoxesSaveTheirValueOnClick)
{
    ASSERT_TRUE(start());
    const std::pair<const char *, const SettingKey *> boxes[] = {
        {"chkDirectDownload", &Key::DirectDownload}, {"chkLevelOnly", &Key::LevelOnly},
        {"chkServerOnly", &Key::ServerOnly},         {"chkPreview", &Key::chkPreview},
        {"chkClearList", &Key::chkClearList},
    };
    // Level -3 (shown 2) keeps chkLevelOnly enabled, because at level 0 a click on it would not
    // change it.
    child<QScrollBar>(QStringLiteral("scrLevel"))->setValue(-3);
    for (const auto &[name, key] : boxes) {
        SCOPED_TRACE(name);
        auto *box = child<QCheckBox>(QLatin1String(name));
        // Some boxes are hidden in some modes; showing them lets the mouse click reach them.
        box->setVisible(true);
        const bool before = box->isChecked();
        // Each click toggles the box, and the key must already hold the new state when the click
        // returns.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_EQ(key->value(), before ? QStringLiteral("0") : QStringLiteral("1"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_EQ(key->value(), before ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

TEST_F(MainHandlers, TheLogEntrySwitchesLoggingOnAndOffOnEachChoice)
{
    ASSERT_TRUE(start());
    auto *entry = child<QAction>(QStringLiteral("ml_CreateLogfile"));
    // Three triggers from the start state check, uncheck and check the entry again, and the
    // Logfile key follows each one.
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        entry->trigger();
        EXPECT_EQ(entry->isChecked(), on);
        EXPECT_EQ(Key::Logfile.value(), on ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Fixture for the found-URL list. It starts the program and fills the engine's found list with two
// rows, both selected, each showing its full address as its text.
class FoundListHandlers : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(start());
        FoundListModel &found = program->engine().found;
        for (const char *address : {"http://a.example/x/one.jpg", "http://a.example/two.gif"})
            found.appendRow(FoundFile{QLatin1String(address), {}, QStringLiteral("1000"), {}, {}},
                            QLatin1String(address), true);
        list = child<QListView>(QStringLiteral("lstFoundURLs"));
    }
    // Centre of a row in viewport coordinates, which is where mouse events on the list must be
    // sent.
    QPoint rowCentre(int row) const { return list->visualRect(list->model()->index(row, 0)).center(); }
    QListView *list = nullptr;
};

TEST_F(FoundListHandlers, TheDisplayOptionRewritesRowsAndIsSaved)
{
    // Option 1 rewrites each row to its file name, saves "1" and keeps both rows selected; option
    // 0 brings back the full address.
    child<QRadioButton>(QStringLiteral("optListDisplay(1)"))->click();
    EXPECT_EQ(Key::ListDisplay.value(), QStringLiteral("1"));
    EXPECT_EQ(program->engine().found.rowText(0), QStringLiteral("one.jpg"));
    EXPECT_EQ(program->engine().found.selectedCount(), 2);
    child<QRadioButton>(QStringLiteral("optListDisplay(0)"))->click();
    EXPECT_EQ(Key::ListDisplay.value(), QStringLiteral("0"));
    EXPECT_EQ(program->engine().found.rowText(0), QStringLiteral("http://a.example/x/one.jpg"));
}

TEST_F(FoundListHandlers, ARightClickOnARowOffersToCopyItsTextAndKeepsTheSelection)
{
    child<QRadioButton>(QStringLiteral("optListDisplay(1)"))->click();
    auto *menu = child<QMenu>(QStringLiteral("ml_CopyListEntry"));
    // A right click below the last row, but still inside the viewport, opens no menu.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, list->viewport()->height() - 5));
    EXPECT_FALSE(menu->isVisible());

    // On row 1 the menu opens and both rows stay selected. The copy entry then puts row 1's shown
    // text, which is the file name under option 1, on the clipboard.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowCentre(1));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(program->engine().found.selectedCount(), 2);
    menu->hide();
    child<QAction>(QStringLiteral("ml_CopyListEntrySub"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("two.gif"));
}

TEST_F(FoundListHandlers, EnterPressesTheDefaultButtonThatFollowsTheFocus)
{
    // Making the window active lets setFocus actually move focus and deliver focus events.
    window().activateWindow();
    QApplication::setActiveWindow(&window());
    auto *scan = child<QPushButton>(QStringLiteral("cmdScan"));
    auto *grab = child<QPushButton>(QStringLiteral("cmdGrab"));
    // A disabled button cannot be clicked by Enter, so cmdGrab is enabled here.
    grab->setEnabled(true);
    // The scan and the download behind the buttons are not under test here.
    QObject::disconnect(scan, &QPushButton::clicked, nullptr, nullptr);
    QObject::disconnect(grab, &QPushButton::clicked, nullptr, nullptr);
    // The spies count clicks on both buttons now that their handlers are disconnected.
    QSignalSpy scans(scan, &QPushButton::clicked);
    QSignalSpy grabs(grab, &QPushButton::clicked);

    const struct {
        const char *focus;
        bool grabDefault;
    } cases[] = {{"lstFoundURLs", true}, {"txtURL", false}, {"optListDisplay(0)", true}, {"chkServerOnly", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.focus);
        auto *target = child<QWidget>(QLatin1String(c.focus));
        target->setFocus();
        // Pending events are processed so the default button has followed the focus before it is
        // checked.
        QApplication::processEvents();
        EXPECT_EQ(grab->isDefault(), c.grabDefault);
        EXPECT_EQ(scan->isDefault(), !c.grabDefault);
        // Focus on the address box also selects its whole text.
        if (auto *edit = qobject_cast<QLineEdit *>(target)) {
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
        // The count is read from the spy of the button expected to fire, so the check below sees
        // exactly one more click on it.
        const qsizetype before = (c.grabDefault ? grabs : scans).size();
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ((c.grabDefault ? grabs : scans).size(), before + 1);
    }
}

TEST_F(FoundListHandlers, DeleteRemovesTheSelectedRowsWithTheirRecords)
{
    // Each case refills the list with three addresses, marks the chosen rows selected and presses
    // Delete in the list. Selected rows go with their records and the others stay in order. An
    // empty selection removes nothing, and cmdGrab stays enabled only while rows are left.
    FoundListModel &found = program->engine().found;
    const QStringList addresses = {QStringLiteral("http://a.example/1.jpg"), QStringLiteral("http://a.example/2.jpg"),
                                   QStringLiteral("http://a.example/3.jpg")};
    const struct {
        QList<int> selected;
        QStringList left;
    } cases[] = {
        {{1}, {addresses[0], addresses[2]}},
        {{0, 2}, {addresses[1]}},
        {{}, addresses},
        {{0, 1, 2}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left.join(u' ').toStdString());
        found.clear();
        for (int i = 0; i < addresses.size(); ++i)
            found.appendRow(FoundFile{addresses[i], {}, QString::number(i), {}, {}}, addresses[i],
                            c.selected.contains(i));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        QStringList left;
        for (int i = 0; i < found.count(); ++i) {
            // After the removal, each row's shown text must still match its record's address.
            EXPECT_EQ(found.rowText(i), found.record(i).Address);
            left.append(found.record(i).Address);
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdGrab"))->isEnabled(), !c.left.isEmpty());
    }
}

TEST_F(MainHandlers, NoPreviewIsFetchedAfterADownloadRun)
{
    // good.jpg is served and gone.jpg answers not found. Preview is on in Advanced mode, so any
    // preview fetch after the run would hit gone.jpg a second time.
    HttpFixture server;
    server.file(QStringLiteral("/good.jpg"), "good");
    server.notFound(QStringLiteral("/gone.jpg"), true);
    Key::Mode.save(QStringLiteral("Advanced"));
    Key::chkPreview.save(1);
    Key::Notify.save(0);
    ASSERT_TRUE(start());
    QTemporaryDir out;
    Engine &engine = program->engine();
    engine.OutputDir = out.path();
    for (const char *path : {"/gone.jpg", "/good.jpg"}) {
        const QString address = server.url(QLatin1String(path));
        engine.found.appendRow(FoundFile{address, server.url(QStringLiteral("/")), QStringLiteral("4"), {}, {}},
                               address, true);
    }
    auto *grab = child<QPushButton>(QStringLiteral("cmdGrab"));
    grab->setEnabled(true);
    // The assertions right after the click read the run's outcome, so the download has finished by
    // the time the click returns.
    QTest::mouseClick(grab, Qt::LeftButton);
    // The downloaded row left the list; the failed one stays, selected alone.
    ASSERT_EQ(engine.found.count(), 1);
    ASSERT_EQ(engine.found.selectedCount(), 1);
    // The wait gives any preview fetch started at the end of the run time to reach the server.
    QTest::qWait(500);

    // Only the download's own request reached gone.jpg.
    EXPECT_EQ(server.hits(QStringLiteral("/gone.jpg")), 1);
    // Clicking the row afterwards fetches its preview, as it should.
    auto *list = child<QListView>(QStringLiteral("lstFoundURLs"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    // A click on the remaining row does fetch its preview, raising the hits to 2 within five
    // seconds.
    EXPECT_TRUE(HttpFixture::waitUntil([&] { return server.hits(QStringLiteral("/gone.jpg")) == 2; }, 5000));
    program.reset();
}

TEST_F(MainHandlers, AScanAndADownloadFromTheWindowSaveTheServersFiles)
{
    Key::Notify.save(0);
    ASSERT_TRUE(start());
    FixtureSite site;
    QTemporaryDir out;
    Engine &engine = program->engine();
    engine.OutputDir = out.path();
    // The scan starts from the address box and has ended by the time the click returns; the site
    // must yield at least two found rows.
    child<QLineEdit>(QStringLiteral("txtURL"))->setText(site.url(QStringLiteral("/index.htm")));
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdScan")), Qt::LeftButton);
    ASSERT_FALSE(engine.scan.IsScanning);
    ASSERT_GE(engine.found.count(), 2);

    QStringList expected;
    QList<FixtureSite::Picture> rows;
    // Each found row is matched to the fixture picture with the same address, and the expected
    // file name is the last part of that picture's path.
    for (int i = 0; i < engine.found.count(); ++i)
        for (const FixtureSite::Picture &p : FixtureSite::pictures())
            if (site.pictureUrl(p) == engine.found.record(i).Address) {
                rows.append(p);
                expected.append(p.path.section(u'/', -1));
            }
    // The number of matches must equal the number of found rows before the download is checked.
    ASSERT_EQ(rows.size(), engine.found.count());
    auto *grab = child<QPushButton>(QStringLiteral("cmdGrab"));
    ASSERT_TRUE(grab->isEnabled());
    QTest::mouseClick(grab, Qt::LeftButton);

    // The output folder must hold exactly those names; both lists are sorted so the order does not
    // matter.
    QStringList saved = QDir(out.path()).entryList(QDir::Files);
    saved.sort();
    expected.sort();
    EXPECT_EQ(saved, expected);
    for (const FixtureSite::Picture &p : rows) {
        SCOPED_TRACE(p.path.toStdString());
        QFile file(out.path() + u'/' + p.path.section(u'/', -1));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Each saved file's bytes must equal the fixture's body for that path and size.
        EXPECT_EQ(file.readAll(), FixtureSite::PictureBody(p.path, p.size));
    }
    // The program's kept-alive connections go before the servers stop, which would wait for them.
    program.reset();
}
} // namespace
