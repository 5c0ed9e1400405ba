#pragma once

class MainWindow;

// The first menu's commands on lists and imports: they choose a file through the program's file
// dialog and do nothing when the dialog is cancelled.

// ml_SaveList: writes the found list to a download list file.
void SaveListClicked(MainWindow &window);
// ml_LoadList: replaces the found list with a download list file's records, all selected.
void LoadListClicked(MainWindow &window);
// ml_ImportTxt: fills the address box with the lines of a text file, joined by ";".
void ImportTxtClicked(MainWindow &window);
// ml_ImportFav: shows frmImportFav modally over the main window.
void ImportFavClicked(MainWindow &window);
