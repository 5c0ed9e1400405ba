#pragma once

#include <QList>

class QAction;
class QMainWindow;
class QMenu;

// The main window's menus with their German captions, shortcuts and separators. Every menu and
// entry carries its window name as object name.
struct MainMenu {
    QMenu *ml_main, *ml_extras, *ml_Mode, *ml_LanguageMain, *ml_Tools, *ml_hlp;
    // The found list's pop-up menu; never shown in the menu bar.
    QMenu *ml_CopyListEntry;

    QAction *ml_Wizard, *ml_FindnScan, *ml_LoadList, *ml_SaveList, *ml_ImportFav, *ml_ImportTxt, *ml_quit;
    QAction *ml_FindPictures, *ml_view, *ml_ModeEasy, *ml_ModeAdvanced;
    QAction *ml_PopUpKiller, *ml_WildcardGen, *ml_CreateLogfile, *ml_ShowLogfile;
    QAction *ml_config, *ml_ResetConfig;
    QAction *ml_help, *ml_CheckForNewVersion, *ml_infos;
    QAction *ml_CopyListEntrySub;
    // ml_Language(0) always exists; the others come with the language files.
    QList<QAction *> ml_Language;
};

MainMenu CreateMainMenu(QMainWindow *window);

// Entry i of the language menu, created when it does not exist yet.
QAction *LanguageEntry(MainMenu &menu, int index);

class MainWindow;

// Connects the entries that open the tool windows: the site exchange (ml_FindPictures) beside the
// main window, the update check (ml_CheckForNewVersion) modally over it.
void ConnectToolWindows(MainWindow &window);
// Connects the entries that open the download wizard (ml_Wizard) and the wildcard generator
// (ml_WildcardGen) modally over the main window and the picture viewer (ml_view) beside it.
void ConnectWizardAndPictureTools(MainWindow &window);
