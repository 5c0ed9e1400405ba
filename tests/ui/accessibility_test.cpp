#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "core/appdir.h"
#include "core/constants.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "programfixture.h"
#include "support/accessibleaudit.h"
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
