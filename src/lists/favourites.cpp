/*
 * Lists the files matching a wildcard in a folder tree as FileEntry records, and maps a favourites
 * path and a shortcut file to what the import shows and reads. FindFiles recurses through
 * sub-folders itself and fills each record through FillFileEntry; OnlyFolderName and
 * ShortcutAddress are single lookups.
 */
#include "lists/favourites.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "core/eventwait.h"
#include "core/settings.h"

namespace {
qint64 msecs(const QDateTime &time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

FileEntry FillFileEntry(const QFileInfo &file, const QString &searchPath)
{
    FileEntry entry;
    // searchPath is dir + "/" + pattern, so this keeps dir with its final "/".
    entry.Path = searchPath.left(searchPath.lastIndexOf(u'/') + 1);
    entry.Name = file.fileName();
    entry.ShortName = entry.Name;
    entry.Created = msecs(file.birthTime());
    entry.LastAccessed = msecs(file.lastRead());
    entry.LastWritten = msecs(file.lastModified());
    // A file of 5368709120 bytes is stored as 1073741824.
    entry.Size = quint32(file.size() & 0xFFFFFFFF);
    entry.Attributes = quint32(file.permissions());
    return entry;
}
} // namespace

void FindFiles(const QString &folder, bool recurse, const QString &pattern, QList<FileEntry> &entries)
{
    YieldEvents();
    QString dir = folder;
    // A lone "/" keeps its slash so that it still names the root.
    if (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    const QDir search(dir);
    const QString searchPath = dir + u'/' + pattern;
    for (const QFileInfo &file : search.entryInfoList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        entries.append(FillFileEntry(file, searchPath));
        YieldEventsThrottled();
    }
    if (!recurse)
        return;
    const QStringList subFolders =
        search.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subFolders)
        FindFiles(dir + u'/' + name, recurse, pattern, entries);
}

QString OnlyFolderName(const QString &path, const QString &favoritesFolder)
{
    QString base = favoritesFolder;
    if (!base.endsWith(u'/'))
        base += u'/';
    // With folder "/f", path "/f/News/" gives "News/"; a path outside the folder gives "". The
    // match is case-sensitive.
    return path.startsWith(base) ? path.mid(base.size()) : QString();
}

QString ShortcutAddress(const QString &file)
{
    return GetSetting(file, QStringLiteral("InternetShortcut"), QStringLiteral("URL"), {}, true);
}
