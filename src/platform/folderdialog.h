#pragma once

#include <QString>

class QObject;

// The folder browser: the caller sets the folder shown first and asks for a folder. Only
// directories of the file system can be chosen.
class cSHFolder
{
public:
    // The window caption.
    QString Caption;
    // The folder selected first.
    QString DefaultPath;
    // While set, only folders whose path begins with it (ignoring case) can be chosen.
    QString ValidFolder;
    // The dialog offers to create new folders.
    bool NewDialog = false;

    // Out: the name of the chosen folder as the file manager shows it.
    QString DisplayName() const { return m_displayName; }

    // Shows the browser over parent (nullptr: the active window) with title above the folders.
    // The chosen folder's path, or the empty text when the user cancelled.
    QString BrowseForFolder(QObject *parent, const QString &title);

private:
    QString m_displayName;
};

// True when path may be chosen under the ValidFolder rule: it matches validFolder + "*",
// compared without regard to case; every path when validFolder is empty.
bool MatchesValidFolder(const QString &path, const QString &validFolder);
