#pragma once

#include <QString>

// The file-system tests and the directory creation that the download, the settings dialog, the
// wizard and the viewer share.

// True when path (blanks and one trailing "/" removed) names an existing directory.
bool DirExists(const QString &path);
// True when path names a file whose length can be read.
bool FileExists(const QString &path);
// Creates every missing directory along path, from the second "/"-separated part on; stops at the
// first directory that cannot be created.
void MakeDirPath(const QString &path);
// Writes everything the file system holding dir keeps in memory to its disk, once for a whole run
// of files instead of once per file. False when dir cannot be opened or the sync failed.
bool SyncFileSystem(const QString &dir);
// The download directory of setting OutputDir's default is made the first time a download needs
// it, as an installer would have made it; a directory the user chose is never made here. True when
// dir exists afterwards.
bool MakeDefaultOutputDir(const QString &dir);
