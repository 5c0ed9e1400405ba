#pragma once

#include <QString>

// The application directory: where the program reads its language files, help and icons from.
QString ApplicationDirectory();
// The application directory of a program in executableDir: the directory itself when the data lies
// beside it (a build tree), else the data directory of an installation found relative to it
// (bin/../share/vantrel), else the directory itself.
QString ApplicationDirectoryOf(const QString &executableDir);
// Tests and tools point the program at another application directory.
void SetApplicationDirectory(const QString &path);
// Where the program writes its own files (downloads, log, temporary file, lists): the application
// directory when it is writable, otherwise the user's data directory.
QString WritableApplicationDirectory();
