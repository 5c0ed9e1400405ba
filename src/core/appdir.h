#pragma once

#include <QString>

// The application directory: where the executable, the language files and the help live.
QString ApplicationDirectory();
// Tests and tools point the program at another application directory.
void SetApplicationDirectory(const QString &path);
// Where the program writes its own files (downloads, log, temporary file, lists): the application
// directory when it is writable, otherwise the user's data directory.
QString WritableApplicationDirectory();
