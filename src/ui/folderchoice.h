#pragma once

#include <QString>

class QWidget;

// Every choice of a folder goes through the program's one folder browser (shFolder): it starts on
// startDir, shows title above the folders, and gives the chosen folder or the empty text.
QString ChooseFolder(QWidget *parent, const QString &startDir, const QString &title);
