#include "lists/bookmarks.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "core/langtext.h"
#include "platform/browserprofiles.h"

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

// Only web addresses: Firefox's "place:" entries are queries of its own.
bool isWebAddress(const QString &url)
{
    return !url.isEmpty() && !url.startsWith(QLatin1String("place:"));
}

// A folder's bookmarks first, then its sub-folders depth first, as the shortcut files are listed.
void walkPlaces(const QHash<int, Place> &places, int folder, const QString &path, QList<Bookmark> &out)
{
    const QList<int> children = places.value(folder).children;
    for (int id : children) {
        const Place &p = places[id];
        if (p.type == BookmarkType && isWebAddress(p.url))
            out.append({path + u'/' + (p.title.isEmpty() ? p.url : p.title), p.url});
    }
    for (int id : children)
        if (places[id].type == FolderType)
            walkPlaces(places, id, path + u'/' + places[id].title, out);
}

QList<Bookmark> readPlaces(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT b.id, b.type, b.parent, b.title, b.guid, p.url FROM moz_bookmarks b "
                                   "LEFT JOIN moz_places p ON p.id = b.fk ORDER BY b.parent, b.position")))
        return {};
    QHash<int, Place> places;
    QHash<QString, int> byGuid;
    while (query.next()) {
        const int id = query.value(0).toInt();
        Place &p = places[id];
        p.type = query.value(1).toInt();
        p.title = query.value(3).toString();
        p.url = query.value(5).toString();
        places[query.value(2).toInt()].children.append(id);
        byGuid.insert(query.value(4).toString(), id);
    }
    QList<Bookmark> out;
    for (const auto &root : FirefoxRoots)
        if (byGuid.contains(QLatin1String(root.guid)))
            walkPlaces(places, byGuid.value(QLatin1String(root.guid)), QStringLiteral("Firefox/") + LangText(root.text),
                       out);
    return out;
}

void walkChromium(const QJsonObject &folder, const QString &path, QList<Bookmark> &out)
{
    const QJsonArray children = folder.value(QLatin1String("children")).toArray();
    for (const QJsonValue &v : children) {
        const QJsonObject node = v.toObject();
        const QString url = node.value(QLatin1String("url")).toString();
        if (node.value(QLatin1String("type")).toString() == QLatin1String("url") && !url.isEmpty()) {
            const QString name = node.value(QLatin1String("name")).toString();
            out.append({path + u'/' + (name.isEmpty() ? url : name), url});
        }
    }
    for (const QJsonValue &v : children) {
        const QJsonObject node = v.toObject();
        if (node.value(QLatin1String("type")).toString() == QLatin1String("folder"))
            walkChromium(node, path + u'/' + node.value(QLatin1String("name")).toString(), out);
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
    QTemporaryDir copy;
    const QString copied = copy.filePath(QStringLiteral("places.sqlite"));
    if (!copy.isValid() || !QFile::copy(placesFile, copied))
        return {};
    // Changes a running browser has not yet moved into the database wait in its journal.
    QFile::copy(placesFile + QLatin1String("-wal"), copied + QLatin1String("-wal"));
    const QString connection = QUuid::createUuid().toString();
    QList<Bookmark> bookmarks;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(copied);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            bookmarks = readPlaces(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return bookmarks;
}

QList<Bookmark> ChromiumBookmarks(const QString &bookmarksFile, const QString &browser)
{
    QFile file(bookmarksFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject roots = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("roots")).toObject();
    QList<Bookmark> out;
    for (const char *root : {"bookmark_bar", "other", "synced"}) {
        const QJsonObject folder = roots.value(QLatin1String(root)).toObject();
        if (!folder.isEmpty())
            walkChromium(folder, browser + u'/' + folder.value(QLatin1String("name")).toString(), out);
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
