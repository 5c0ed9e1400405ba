#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "core/engine.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "programfixture.h"
#include "ui/mainwindow.h"

namespace {
using MainHandlers = ProgramFixture;

TEST_F(MainHandlers, TheDeepLevelWarningComesOncePerRun)
{
    ASSERT_TRUE(start());
    auto *level = child<QScrollBar>(QStringLiteral("scrLevel"));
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
    EXPECT_EQ(messages.shown.constFirst().icon, MsgIcon::Exclamation);
}

TEST_F(MainHandlers, LevelZeroDisablesLevelOnlyWhichKeepsItsValue)
{
    Key::LevelOnly.save(1);
    ASSERT_TRUE(start());
    auto *levelOnly = child<QCheckBox>(QStringLiteral("chkLevelOnly"));
    auto *level = child<QScrollBar>(QStringLiteral("scrLevel"));
    level->setValue(-1);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtLevel"))->text(), QStringLiteral("0"));
    EXPECT_FALSE(levelOnly->isEnabled());
    EXPECT_TRUE(levelOnly->isChecked());
    level->setValue(-3);
    EXPECT_TRUE(levelOnly->isEnabled());
}

TEST_F(MainHandlers, TheAddressIsKeptUnlessTheUserSaidNot)
{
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
        program.reset();
    }
    // Without a stored address the next start shows the product's address.
    ASSERT_TRUE(start());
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
    child<QScrollBar>(QStringLiteral("scrLevel"))->setValue(-3);
    for (const auto &[name, key] : boxes) {
        SCOPED_TRACE(name);
        auto *box = child<QCheckBox>(QLatin1String(name));
        box->setVisible(true);
        const bool before = box->isChecked();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_EQ(key->value(), before ? QStringLiteral("0") : QStringLiteral("1"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_EQ(key->value(), before ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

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
    QPoint rowCentre(int row) const { return list->visualRect(list->model()->index(row, 0)).center(); }
    QListView *list = nullptr;
};

TEST_F(FoundListHandlers, TheDisplayOptionRewritesRowsAndIsSaved)
{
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
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, list->viewport()->height() - 5));
    EXPECT_FALSE(menu->isVisible());

    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowCentre(1));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(program->engine().found.selectedCount(), 2);
    menu->hide();
    child<QAction>(QStringLiteral("ml_CopyListEntrySub"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("two.gif"));
}

TEST_F(FoundListHandlers, EnterPressesTheDefaultButtonThatFollowsTheFocus)
{
    window().activateWindow();
    QApplication::setActiveWindow(&window());
    auto *scan = child<QPushButton>(QStringLiteral("cmdScan"));
    auto *grab = child<QPushButton>(QStringLiteral("cmdGrab"));
    grab->setEnabled(true);
    // The scan and the download behind the buttons are not under test here.
    QObject::disconnect(scan, &QPushButton::clicked, nullptr, nullptr);
    QObject::disconnect(grab, &QPushButton::clicked, nullptr, nullptr);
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
        QApplication::processEvents();
        EXPECT_EQ(grab->isDefault(), c.grabDefault);
        EXPECT_EQ(scan->isDefault(), !c.grabDefault);
        if (auto *edit = qobject_cast<QLineEdit *>(target)) {
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
        const qsizetype before = (c.grabDefault ? grabs : scans).size();
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ((c.grabDefault ? grabs : scans).size(), before + 1);
    }
}
} // namespace
