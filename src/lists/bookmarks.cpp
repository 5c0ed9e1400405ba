#include "lists/bookmarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "core/langtext.h"
#include "platform/browserprofiles.h"
#include "platform/windowinfo.h"

namespace {
// Firefox's root folders by their fixed identifiers, with the texts of their names.
const struct {
    const char *guid;
    int text;
} FirefoxRoots[] = {
    {"menu________", 254},
    {"toolbar_____", 255},
    {"unfiled_____", 256},
    {"mobile______", 257},
};

struct Place {
    int type = 0;
    QString title;
    QString url;
    QList<int> children;
};

enum PlaceType { BookmarkType = 1, FolderType = 2 };

// Deeper folders are not walked: nobody files bookmarks there, and a file that nests them without
// end must not exhaust the stack.
constexpr int MaxFolderDepth = 100;

// Only what a scan can fetch: not Firefox's "place:" queries, nor "javascript:" bookmarklets,
// files or browser pages; and nothing with a control character, which would break the address box.
bool isWebAddress(const QString &url)
{
    return (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
            url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) &&
           IsPlainAddress(url);
}

// A browser's file is read only when it is a regular file: a pipe or a device of that name would
// block the window for good once opened.
bool isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

// A folder's path, or a bookmark's row, below path; cut, so that the rows of a walk take room in
// proportion to its bookmarks however deep and long-named their folders are.
QString rowText(const QString &path, const QString &name)
{
    return (path + u'/' + name).left(MaxBookmarkRowLength);
}

// Every folder is walked once at most, so parent links that lead in a circle end.
struct PlacesWalk {
    const QHash<int, Place> &places;
    QSet<int> walked;
    QList<Bookmark> &out;
};

// A folder's bookmarks first, then its sub-folders depth first, as the shortcut files are listed.
void walkPlaces(PlacesWalk &walk, int folder, const QString &path, int depth)
{
    if (depth > MaxFolderDepth || walk.walked.contains(folder))
        return;
    walk.walked.insert(folder);
    const QList<int> children = walk.places.value(folder).children;
    for (int id : children) {
        const Place &p = walk.places[id];
        if (p.type == BookmarkType && isWebAddress(p.url))
            walk.out.append({rowText(path, p.title.isEmpty() ? p.url : p.title), p.url});
    }
    for (int id : children)
        if (walk.places[id].type == FolderType)
            walkPlaces(walk, id, rowText(path, walk.places[id].title), depth + 1);
}

// The places by id, their children in the order of the rows, and the ids of the root folders.
struct PlacesTable {
    QHash<int, Place> places;
    QHash<QString, int> byGuid;
};

PlacesTable placesTable(const QList<PlaceRow> &rows)
{
    PlacesTable table;
    for (const PlaceRow &row : rows) {
        Place &p = table.places[row.id];
        p.type = row.type;
        p.title = row.title;
        p.url = row.url;
        table.places[row.parent].children.append(row.id);
        table.byGuid.insert(row.guid, row.id);
    }
    return table;
}

QList<PlaceRow> readPlaces(QSqlDatabase &db)
{
    QSqlQuery query(db);
    QList<PlaceRow> rows;
    if (!query.exec(QStringLiteral("SELECT b.id, b.type, b.parent, b.title, b.guid, p.url FROM moz_bookmarks b "
                                   "LEFT JOIN moz_places p ON p.id = b.fk ORDER BY b.parent, b.position")))
        return rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(), query.value(4).toString(),
                     query.value(3).toString(), query.value(5).toString()});
    return rows;
}

// The rows of a private copy of places.sqlite (and of its journal, where the browser keeps what it
// has not yet written into the file); the copy is gone again when this returns, whatever it held.
QList<PlaceRow> readPlacesCopy(const QString &placesFile)
{
    QTemporaryDir copy;
    const QString copied = copy.filePath(QStringLiteral("places.sqlite"));
    if (!copy.isValid() || !QFile::copy(placesFile, copied))
        return {};
    const QString journal = placesFile + QLatin1String("-wal");
    if (isRegularFile(journal))
        QFile::copy(journal, copied + QLatin1String("-wal"));
    const QString connection = QUuid::createUuid().toString();
    QList<PlaceRow> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(copied);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            rows = readPlaces(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

void walkChromium(const QJsonObject &folder, const QString &path, QList<Bookmark> &out, int depth = 0)
{
    if (depth > MaxFolderDepth)
        return;
    const QJsonArray children = folder.value(QLatin1String("children")).toArray();
    for (const QJsonValue &v : children) {
        const QJsonObject node = v.toObject();
        const QString url = node.value(QLatin1String("url")).toString();
        if (node.value(QLatin1String("type")).toString() == QLatin1String("url") && isWebAddress(url)) {
            const QString name = node.value(QLatin1String("name")).toString();
            out.append({rowText(path, name.isEmpty() ? url : name), url});
        }
    }
    for (const QJsonValue &v : children) {
        const QJsonObject node = v.toObject();
        if (node.value(QLatin1String("type")).toString() == QLatin1String("folder"))
            walkChromium(node, rowText(path, node.value(QLatin1String("name")).toString()), out, depth + 1);
    }
}

// The files of one name in every profile folder of a browser, in name order.
QStringList profileFiles(const QString &browserDir, const QString &fileName)
{
    QStringList files;
    const QDir dir(browserDir);
    for (const QString &profile : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFile::exists(dir.filePath(profile + u'/' + fileName)))
            files.append(dir.filePath(profile + u'/' + fileName));
    return files;
}
} // namespace

QList<Bookmark> FirefoxBookmarks(const QString &placesFile)
{
    if (!isRegularFile(placesFile))
        return {};
    return FirefoxPlacesBookmarks(readPlacesCopy(placesFile));
}

QList<Bookmark> FirefoxPlacesBookmarks(const QList<PlaceRow> &rows)
{
    const PlacesTable table = placesTable(rows);
    QList<Bookmark> out;
    PlacesWalk walk{table.places, {}, out};
    for (const auto &root : FirefoxRoots)
        if (table.byGuid.contains(QLatin1String(root.guid)))
            walkPlaces(walk, table.byGuid.value(QLatin1String(root.guid)),
                       QStringLiteral("Firefox/") + LangText(root.text), 0);
    return out;
}

QList<Bookmark> ChromiumBookmarks(const QString &bookmarksFile, const QString &browser)
{
    QFile file(bookmarksFile);
    if (!isRegularFile(bookmarksFile) || !file.open(QIODevice::ReadOnly))
        return {};
    return ChromiumBookmarkTree(file.readAll(), browser);
}

QList<Bookmark> ChromiumBookmarkTree(const QByteArray &json, const QString &browser)
{
    const QJsonObject roots = QJsonDocument::fromJson(json).object().value(QLatin1String("roots")).toObject();
    QList<Bookmark> out;
    for (const char *root : {"bookmark_bar", "other", "synced"}) {
        const QJsonObject folder = roots.value(QLatin1String(root)).toObject();
        if (!folder.isEmpty())
            walkChromium(folder, rowText(browser, folder.value(QLatin1String("name")).toString()), out);
    }
    return out;
}

QList<Bookmark> BrowserBookmarks(const QString &home)
{
    QList<Bookmark> all;
    for (const ProfileRoot &root : BrowserProfileRoots(home)) {
        const bool firefox = root.family == BrowserFamily::Firefox;
        for (const QString &file :
             profileFiles(root.path, firefox ? QStringLiteral("places.sqlite") : QStringLiteral("Bookmarks")))
            all += firefox ? FirefoxBookmarks(file) : ChromiumBookmarks(file, BrowserName(root.family));
    }
    return all;
}
