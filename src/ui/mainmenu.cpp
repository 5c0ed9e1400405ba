/*
 * Builds the main menu bar's three menus and a separate context menu for the found list, filling a
 * MainMenu with every action and submenu so that the handlers can connect to them. Each entry gets
 * its window name as object name, its caption and, where one is given, a shortcut. The language
 * submenu starts with a single empty entry from LanguageEntry, which adds entries on demand.
 */
#include "ui/mainmenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "widgets/objecttext.h"

namespace {
// addMenu and addSubMenu differ only in their parent; both set the object name so that the menu
// can be found by it.
QMenu *addMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QMenu *addSubMenu(QMenu *parent, const char *name, const QString &caption)
{
    QMenu *menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// An empty key sequence leaves the entry without a shortcut.
QAction *addEntry(QMenu *menu, const char *name, const QString &caption, const QKeySequence &key = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    return action;
}

QAction *addCheckEntry(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = addEntry(menu, name, caption);
    action->setCheckable(true);
    return action;
}

void fillMainMenu(MainMenu &m)
{
    // F2 starts the wizard, and F3 reads and scans the address.
    m.ml_Wizard = addEntry(m.ml_main, "ml_Wizard", QStringLiteral("Download-&Assistent starten"), Qt::Key_F2);
    m.ml_FindnScan =
        addEntry(m.ml_main, "ml_FindnScan", QStringLiteral("Adresse auslesen und &durchsuchen"), Qt::Key_F3);
    m.ml_main->addSeparator();
    // Load and save take the platform's standard Open and Save keys.
    m.ml_LoadList = addEntry(m.ml_main, "ml_LoadList", QStringLiteral("Download-Liste &laden"), QKeySequence::Open);
    m.ml_SaveList = addEntry(m.ml_main, "ml_SaveList", QStringLiteral("Download-Liste &speichern"), QKeySequence::Save);
    m.ml_main->addSeparator();
    m.ml_ImportFav = addEntry(m.ml_main, "ml_ImportFav", QStringLiteral("Adressen aus &Favoriten importieren..."));
    m.ml_ImportTxt = addEntry(m.ml_main, "ml_ImportTxt", QStringLiteral("Adressen aus &Textdatei importieren..."));
    m.ml_main->addSeparator();
    m.ml_quit = addEntry(m.ml_main, "ml_quit", QStringLiteral("&Beenden"), Qt::CTRL | Qt::Key_Q);
}

void fillExtrasMenu(MainMenu &m)
{
    m.ml_FindPictures = addEntry(m.ml_extras, "ml_FindPictures", QStringLiteral("Bilder &finden..."));
    m.ml_view = addEntry(m.ml_extras, "ml_view", QStringLiteral("&Bildbetrachter..."));
    m.ml_extras->addSeparator();
    m.ml_Mode = addSubMenu(m.ml_extras, "ml_Mode", QStringLiteral("&Modus"));
    // The two mode entries are checkable but not grouped; ApplyMode ticks one of them and unticks
    // the other.
    m.ml_ModeEasy = addCheckEntry(m.ml_Mode, "ml_ModeEasy", QStringLiteral("&Einfach"));
    m.ml_ModeAdvanced = addCheckEntry(m.ml_Mode, "ml_ModeAdvanced", QStringLiteral("E&rweitert"));
    // Filled through LanguageEntry; after CreateMainMenu only entry 0 exists.
    m.ml_LanguageMain = addSubMenu(m.ml_extras, "ml_LanguageMain", QStringLiteral("&Sprache"));
    m.ml_extras->addSeparator();
    m.ml_Tools = addSubMenu(m.ml_extras, "ml_Tools", QStringLiteral("&Tools"));
    m.ml_PopUpKiller = addCheckEntry(m.ml_Tools, "ml_PopUpKiller", QStringLiteral("&Pop-Up-Killer aktiv"));
    m.ml_WildcardGen = addEntry(m.ml_Tools, "ml_WildcardGen", QStringLiteral("&Wildcard-Generator starten..."));
    m.ml_Tools->addSeparator();
    // Checkable; its trigger handler puts the tick back, and the log command then sets it.
    m.ml_CreateLogfile = addCheckEntry(m.ml_Tools, "ml_CreateLogfile", QStringLiteral("&Logfile erstellen"));
    m.ml_ShowLogfile = addEntry(m.ml_Tools, "ml_ShowLogfile", QStringLiteral("Logfile in externem Editor &anzeigen"));
    m.ml_extras->addSeparator();
    m.ml_config = addEntry(m.ml_extras, "ml_config", QStringLiteral("&Einstellungen..."));
    m.ml_ResetConfig = addEntry(m.ml_extras, "ml_ResetConfig", QStringLiteral("Einstellungen &zurücksetzen"));
}

void fillHelpMenu(MainMenu &m)
{
    // F1 opens the help.
    m.ml_help = addEntry(m.ml_hlp, "ml_help", QStringLiteral("&Hilfe anzeigen..."), Qt::Key_F1);
    m.ml_hlp->addSeparator();
    m.ml_CheckForNewVersion =
        addEntry(m.ml_hlp, "ml_CheckForNewVersion", QStringLiteral("Auf neue &Version prüfen..."));
    m.ml_hlp->addSeparator();
    m.ml_infos = addEntry(m.ml_hlp, "ml_infos", QStringLiteral("&Info zu Vantrel..."));
}
} // namespace

MainMenu CreateMainMenu(QMainWindow *window)
{
    MainMenu m{};
    QMenuBar *bar = window->menuBar();
    m.ml_main = addMenu(bar, "ml_main", QStringLiteral("&Vantrel"));
    m.ml_extras = addMenu(bar, "ml_extras", QStringLiteral("E&xtras"));
    m.ml_hlp = addMenu(bar, "ml_hlp", QStringLiteral("&?"));
    fillMainMenu(m);
    fillExtrasMenu(m);
    fillHelpMenu(m);
    // Creates the first language entry, so ml_Language is never empty after construction.
    LanguageEntry(m, 0);

    // Owned by the window but kept off the menu bar; its one entry copies the list entry.
    m.ml_CopyListEntry = new QMenu(QStringLiteral("&Kopieren"), window);
    m.ml_CopyListEntry->setObjectName(QStringLiteral("ml_CopyListEntry"));
    m.ml_CopyListEntrySub = addEntry(m.ml_CopyListEntry, "ml_CopyListEntrySub", QStringLiteral("&Kopieren"));
    return m;
}

QAction *LanguageEntry(MainMenu &menu, int index)
{
    // Appends empty, checkable entries until the index exists: with two entries, index 4 adds
    // entries 2, 3 and 4 and returns the last one. An index that is already there adds nothing.
    while (menu.ml_Language.size() <= index) {
        QAction *entry = menu.ml_LanguageMain->addAction(QString());
        // Each new entry is named after its own position, so the third entry gets index 2.
        entry->setObjectName(IndexedName("ml_Language", int(menu.ml_Language.size())));
        entry->setCheckable(true);
        menu.ml_Language.append(entry);
    }
    return menu.ml_Language.at(index);
}
