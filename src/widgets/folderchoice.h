#pragma once

#include <QString>

class Engine;
class QLineEdit;
class QWidget;

// Every choice of a folder goes through the program's one folder browser (shFolder): it starts on
// startDir, shows title above the folders, and gives the chosen folder or the empty text.
QString ChooseFolder(QWidget *parent, const QString &startDir, const QString &title);

// Takes the directory typed in box as the download directory by the rule of CheckTypedDirectory
// (blanks trimmed, "~/" expanded, a path from the root only, a missing directory offered for
// creation); on success the checked path stands in the box, is stored and is in force. False when
// the text was refused, the user declined or the directory could not be made.
bool UseTypedDirectory(QLineEdit *box, Engine &engine);
