#include "platform/filelist.h"

#include <QDir>

QStringList FileListNames(const QString &dir, const QString &pattern)
{
    if (dir.isEmpty())
        return {};
    const QStringList patterns = pattern.split(u';', Qt::SkipEmptyParts);
    // Without QDir::CaseSensitive the patterns match regardless of case.
    return QDir(dir).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
}
