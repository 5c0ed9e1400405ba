#pragma once

#include <QString>
#include <QStringList>

// What a file list control shows: the names of the files in dir that match one of the patterns
// of pattern (";"-separated, as "*.gif;*.jpg"), without regard to case as the Windows file
// systems match them, sorted by name; no names for a directory that cannot be read.
QStringList FileListNames(const QString &dir, const QString &pattern);
