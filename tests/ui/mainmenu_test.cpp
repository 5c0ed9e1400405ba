/*
 * Checks the main window's menus: the entries, separators and shortcuts of each menu, the order of
 * the menu bar, the language menu built from language files, two checkable tool entries, and the
 * path the help entry opens. Each test starts the program once through ProgramFixture.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "programfixture.h"
#include "core/appdir.h"
#include "core/settingkeys.h"
#include "ui/mainwindow.h"

namespace {
using MainMenus = ProgramFixture;

// The entries of a menu by object name (a sub-menu by its menu's name), "-" for a separator,
// with the shortcut after a "=".
QStringList entries(const QMenu *menu)
{
    // For an action named ml_quit with shortcut Ctrl+Q this yields "ml_quit=Ctrl+Q". PortableText
    // keeps the shortcut text the same on every platform.
    QStringList names;
    for (const QAction *a : menu->actions()) {
        QString name = a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->objectName() : a->objectName();
        if (!a->shortcut().isEmpty())
            name += u'=' + a->shortcut().toString(QKeySequence::PortableText);
        names.append(name);
    }
    return names;
}

TEST_F(MainMenus, EntriesSeparatorsAndShortcutsStandInTheirPlaces)
{
    ASSERT_TRUE(start());
    const struct {
        const char *menu;
        const char *entries;
    } menus[] = {
        {"ml_main",
         "ml_Wizard=F2 ml_FindnScan=F3 - ml_LoadList=Ctrl+O ml_SaveList=Ctrl+S - ml_ImportFav ml_ImportTxt - "
         "ml_quit=Ctrl+Q"},
        {"ml_extras", "ml_FindPictures ml_view - ml_Mode ml_LanguageMain - ml_Tools - ml_config ml_ResetConfig"},
        {"ml_Mode", "ml_ModeEasy ml_ModeAdvanced"},
        {"ml_Tools", "ml_PopUpKiller ml_WildcardGen - ml_CreateLogfile ml_ShowLogfile"},
        {"ml_hlp", "ml_help=F1 - ml_CheckForNewVersion - ml_infos"},
        {"ml_CopyListEntry", "ml_CopyListEntrySub"},
    };
    // Each menu's entries are joined with spaces and compared as one string, so a moved, added or
    // missing entry fails that case.
    for (const auto &m : menus) {
        SCOPED_TRACE(m.menu);
        EXPECT_EQ(entries(child<QMenu>(QLatin1String(m.menu))).join(u' '), QLatin1String(m.entries));
    }
    QStringList bar;
    // The bar's actions are read through their menus' object names, which gives the order of the
    // top-level menus.
    for (const QAction *a : window().menuBar()->actions())
        bar.append(a->menu()->objectName());
    EXPECT_EQ(bar.join(u' '), QStringLiteral("ml_main ml_extras ml_hlp"));
}

TEST_F(MainMenus, TheLanguageMenuListsTheFilesSortedAndChecksTheStoredOne)
{
    // Two language files are written beside Deutsch, which is already present. The menu lists all
    // three sorted by name and checks the stored language, English, at index 1.
    writeLanguage(QStringLiteral("Fran\u00e7ais"));
    writeLanguage(QStringLiteral("English"));
    Key::Language.save(QStringLiteral("English"));
    ASSERT_TRUE(start());
    const QStringList names{QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Fran\u00e7ais")};
    const QList<QAction *> items = child<QMenu>(QStringLiteral("ml_LanguageMain"))->actions();
    ASSERT_EQ(items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Entries are named by their index in the sorted list.
        EXPECT_EQ(items.at(i)->objectName(), QStringLiteral("ml_Language(%1)").arg(i));
        EXPECT_EQ(items.at(i)->text(), names.at(i));
        EXPECT_EQ(items.at(i)->isChecked(), i == 1);
    }
}

TEST_F(MainMenus, TheLogfileAndBlockerEntriesToggleAndStoreTheirMarks)
{
    // The blocker's key is set before start so its entry starts checked; one trigger clears it and
    // stores "0". The logfile entry starts unchecked and toggles its key between "1" and "0".
    Key::PopUpKiller.save(1);
    ASSERT_TRUE(start());
    auto *logfile = child<QAction>(QStringLiteral("ml_CreateLogfile"));
    logfile->trigger();
    EXPECT_TRUE(logfile->isChecked());
    EXPECT_EQ(Key::Logfile.value(), QStringLiteral("1"));
    logfile->trigger();
    EXPECT_FALSE(logfile->isChecked());
    EXPECT_EQ(Key::Logfile.value(), QStringLiteral("0"));

    auto *blocker = child<QAction>(QStringLiteral("ml_PopUpKiller"));
    EXPECT_TRUE(blocker->isChecked());
    blocker->trigger();
    EXPECT_FALSE(blocker->isChecked());
    EXPECT_EQ(Key::PopUpKiller.value(), QStringLiteral("0"));
}

TEST_F(MainMenus, HelpOpensTheHelpPageWithTheDesktopsDefaultProgram)
{
    ASSERT_TRUE(start());
    child<QAction>(QStringLiteral("ml_help"))->trigger();
    // dialogs.opened records each path the program hands to the desktop; here it is the help page
    // under the application folder.
    EXPECT_EQ(dialogs.opened, QStringList{ApplicationDirectory() + QStringLiteral("/help/index.html")});
}
} // namespace
