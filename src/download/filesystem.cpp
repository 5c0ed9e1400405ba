/*
 * Tests for directories and files on Qt's file classes, the making of download directories, and a
 * file-system sync that uses POSIX open and syncfs directly.
 */
#include "download/filesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <fcntl.h>
#include <unistd.h>

#include "core/settingkeys.h"
#include "core/textrules.h"

bool DirExists(const QString &path)
{
    QString p = TrimSpaces(path);
    // The root keeps its "/": without it nothing would be left to look for.
    if (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    // A path of blanks alone is reported as no directory.
    if (p.isEmpty())
        return false;
    return QFileInfo(p).isDir();
}

bool FileExists(const QString &path)
{
    // An empty path is never a file.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void MakeDirPath(const QString &path)
{
    // Example "/home/u/dl/": parts "", "home", "u", "dl", "" give "/home", "/home/u" and
    // "/home/u/dl"; the trailing empty part ends the loop. For "a/b" the first part "a" is taken
    // as it stands and is never created.
    const QStringList parts = path.split(u'/');
    QString prefix = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty() && i == parts.size() - 1)
            return;
        prefix += u'/' + parts.at(i);
        if (!DirExists(prefix) && !QDir().mkdir(prefix))
            return;
    }
}

bool SyncFileSystem(const QString &dir)
{
    // O_DIRECTORY makes the open fail for anything but a directory.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // syncfs flushes the whole file system holding dir, not just this directory.
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

bool MakeDefaultOutputDir(const QString &dir)
{
    if (DirExists(dir))
        return true;
    // cleanPath lets "dl/" and "dl" count as the same default; mkpath also makes missing parents.
    if (dir.isEmpty() || QDir::cleanPath(dir) != QDir::cleanPath(Key::OutputDir.defaultValue()))
        return false;
    return QDir().mkpath(dir);
}
