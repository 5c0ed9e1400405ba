#pragma once

#include <QString>

class Engine;
class QLineEdit;
class QWidget;

// Every choice of a folder goes through the program's one folder browser (shFolder): it starts on
// startDir, shows title above the folders, and gives the chosen folder or the empty text.
QString ChooseFolder(QWidget *parent, const QString &startDir, const QString &title);

// Takes the directory typed in box as the download directory: a closing "/" goes (the root keeps
// it), a missing directory is offered for creation; on success it is stored and in force. False
// when the user declined or it could not be made.
bool UseTypedDirectory(QLineEdit *box, Engine &engine);
