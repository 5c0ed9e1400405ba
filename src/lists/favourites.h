#pragma once

#include <QList>
#include <QString>

// One file found by FindFiles. The import uses Path and Name.
struct FileEntry {
    // The folder, ending with "/".
    QString Path;
    // The platform has no short names: the long name again.
    QString ShortName;
    QString Name;
    // Milliseconds since 1970 as the file system gives them.
    qint64 Created = 0;
    qint64 LastAccessed = 0;
    qint64 LastWritten = 0;
    // The low 32 bits of the file's size.
    quint32 Size = 0;
    // The file's permission bits.
    quint32 Attributes = 0;
};

// Appends an entry for every file below folder whose name matches pattern (wildcards, case
// ignored): first the matching files of a folder, then, depth first and in name order, those of
// its sub-folders when recurse is set. A folder that cannot be searched adds nothing; linked
// folders are not followed, so a link back up cannot make the search endless.
void FindFiles(const QString &folder, bool recurse, const QString &pattern, QList<FileEntry> &entries);

// The part of path after favoritesFolder and its "/": "" for the folder itself, otherwise ending
// with "/".
QString OnlyFolderName(const QString &path, const QString &favoritesFolder);

// The address of an Internet shortcut file: key "URL" of its section "[InternetShortcut]".
QString ShortcutAddress(const QString &file);
