#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/appdir.h"
#include "core/constants.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "programfixture.h"
#include "support/accessibleaudit.h"
#include "support/httpfixture.h"
#include "support/togglecheck.h"
#include "ui/configdialog.h"
#include "widgets/accessiblenames.h"
#include "ui/mainwindow.h"

namespace {
using Accessibility = ProgramFixture;

// What a screen reader announces for a control.
QString spokenName(QWidget *control)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(control);
    return node ? node->text(QAccessible::Name) : QString();
}

TEST(AccessibleNames, ACaptionIsReadWithoutItsAccessKeyAndClosingColon)
{
    const struct {
        const char *caption, *name;
    } cases[] = {
        {"Linkebene:", "Linkebene"},
        {"&Datei", "Datei"},
        {"Drag && Drop:", "Drag & Drop"},
        {" Mindestgrösse (KB): ", "Mindestgrösse (KB)"},
        {"Ende&", "Ende"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(NameOfCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.name));
    }
}

// The program's own language files, as shipped.
TEST_F(Accessibility, TheMainWindowsInputsAreNamedInTheChosenLanguage)
{
    SetApplicationDirectory(previousAppDir);
    ASSERT_TRUE(start());
    const struct {
        const char *control;
        const char *german, *english;
    } names[] = {
        {"txtURL", "Adressen der Webseiten", "Web page addresses"},
        {"txtLevel", "Linkebene", "Link level"},
        {"scrLevel", "Linkebene", "Link level"},
        {"lstFoundURLs", "Gefundene Dateien", "Found files"},
        {"cmdScan", "Durchsuchen", "Search"},
        {"chkServerOnly", "Nur auf diesem Server scannen", "Scan this server only"},
    };
    for (bool english : {false, true}) {
        if (english)
            child<QAction>(QStringLiteral("ml_Language(1)"))->trigger();
        for (const auto &n : names)
            EXPECT_EQ(spokenName(child<QWidget>(QLatin1String(n.control))),
                      QString::fromUtf8(english ? n.english : n.german))
                << n.control;
    }
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblLevel"))->buddy(), child<QWidget>(QStringLiteral("txtLevel")));
}

// A page of many pictures scanned without size probes: the rows come as fast as the scan can find
// them. The found list tells its view (and a screen reader through it) of them in a few blocks,
// not row by row; whenever the window answers during the scan, a screen reader reads the rows the
// list shows, and afterwards the whole list, every row named by its address.
TEST_F(Accessibility, AScreenReaderHearsOfTheFoundRowsInBlocksAndReadsTheWholeList)
{
    constexpr int Pictures = 2000;
    HttpFixture server;
    QByteArray page;
    for (int n = 0; n < Pictures; ++n)
        page += "<img src=\"p" + QByteArray::number(n) + ".jpg\">";
    server.page(QStringLiteral("/index.htm"), page);
    Key::DontFingerFiles.save(1);
    ASSERT_TRUE(start());
    child<QScrollBar>(QStringLiteral("scrLevel"))->setValue(-1);
    child<QLineEdit>(QStringLiteral("txtURL"))->setText(server.url(QStringLiteral("/index.htm")));
    auto *list = child<QListView>(QStringLiteral("lstFoundURLs"));
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(list)->tableInterface();
    ASSERT_NE(table, nullptr);
    Engine &engine = program->engine();

    int inserts = 0;
    int selectionChanges = 0;
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, [&] { ++inserts; });
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, [&] { ++selectionChanges; });
    // What a screen reader reads of the list whenever the window answers during the scan.
    QStringList misread;
    QTimer reader;
    reader.setInterval(1);
    QObject::connect(&reader, &QTimer::timeout, list, [&] {
        const int rows = table->rowCount();
        if (rows != list->model()->rowCount() || rows > engine.found.count())
            misread.append(QStringLiteral("%1 rows").arg(rows));
        else if (rows > 0 &&
                 table->cellAt(rows - 1, 0)->text(QAccessible::Name) != engine.found.record(rows - 1).Address)
            misread.append(QStringLiteral("row %1").arg(rows - 1));
    });
    reader.start();
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdScan")), Qt::LeftButton);
    reader.stop();

    ASSERT_FALSE(engine.scan.IsScanning);
    ASSERT_EQ(engine.found.count(), Pictures);
    EXPECT_EQ(misread, QStringList());
    EXPECT_GE(inserts, 1);
    EXPECT_LE(inserts, Pictures / 50);
    EXPECT_LE(selectionChanges, Pictures / 50);
    EXPECT_EQ(table->rowCount(), Pictures);
    EXPECT_EQ(table->selectedRowCount(), Pictures);
    for (int row = 0; row < Pictures; ++row) {
        ASSERT_EQ(table->cellAt(row, 0)->text(QAccessible::Name), server.url(QStringLiteral("/p%1.jpg").arg(row)))
            << row;
        ASSERT_EQ(engine.found.record(row).Address, server.url(QStringLiteral("/p%1.jpg").arg(row)));
    }
    program.reset();
}

TEST_F(Accessibility, EveryVisibleInputOfTheMainWindowHasANameInBothModes)
{
    for (const char *mode : {"Easy", "Advanced"}) {
        SCOPED_TRACE(mode);
        Key::Mode.save(QLatin1String(mode));
        ASSERT_TRUE(start());
        EXPECT_EQ(UnnamedInputs(&window()), QStringList());
        program.reset();
    }
}

// Tab from the address box round the window, as the controls stand: in each area the left
// column first. Disabled controls (the list's buttons while it is empty) and hidden ones are
// passed over; of the two display options only the chosen one is a stop, as usual for a group.
TEST_F(Accessibility, TheTabKeyFollowsTheLayout)
{
    const struct {
        const char *mode;
        const char *order;
    } cases[] = {
        {"Advanced",
         "txtURL cmdGrabURL chkDirectDownload chkLevelOnly chkServerOnly txtLevel scrLevel cmdScan lstFoundURLs "
         "chkPreview optListDisplay(0) chkClearList"},
        {"Easy",
         "txtURL cmdGrabURL chkDirectDownload chkLevelOnly chkServerOnly txtLevel scrLevel cmdScan lstFoundURLs "
         "optListDisplay(0)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        Key::Mode.save(QLatin1String(c.mode));
        ASSERT_TRUE(start());
        QApplication::setActiveWindow(&window());
        child<QLineEdit>(QStringLiteral("txtURL"))->setFocus();
        QStringList order{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget()->objectName() == order.first())
                break;
            order.append(QApplication::focusWidget()->objectName());
        }
        EXPECT_EQ(order.join(u' ').toStdString(), c.order);
        program.reset();
    }
}
// Each check box and option button of the main window (in the advanced layout, which shows them all)
// and of the settings dialog does the same when ticked through the accessibility interface, as a
// screen reader or a test robot ticks it, as when it is clicked.
TEST_F(Accessibility, EveryBoxReactsToATickThroughTheAccessibilityInterfaceAsToAClick)
{
    std::unique_ptr<ConfigDialog> dialog;
    const auto freshStart = [&] {
        dialog.reset();
        program.reset();
        for (const char *section : {Section::Tools, Section::Settings})
            DeleteSetting(QLatin1String(Product::SettingsApp), QLatin1String(section), {}, false, true);
        Key::RunWizard.save(0);
        Key::Mode.save(QStringLiteral("Advanced"));
        Key::scrLevel.save(-3);
        EXPECT_TRUE(start());
    };
    const auto mainWindow = [&]() -> QWidget * {
        freshStart();
        return &window();
    };
    const auto settingsDialog = [&]() -> QWidget * {
        freshStart();
        dialog = std::make_unique<ConfigDialog>(window());
        EXPECT_TRUE(dialog->prepare());
        return dialog.get();
    };
    EXPECT_EQ(ButtonsDeafToAToggle(mainWindow, StoredSettingsText), QStringList());
    EXPECT_EQ(ButtonsDeafToAToggle(settingsDialog, StoredSettingsText), QStringList());
    dialog.reset();
}
} // namespace
