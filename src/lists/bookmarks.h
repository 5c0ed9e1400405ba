#pragma once

#include <QList>
#include <QString>

// A bookmark of a web browser: the row the favourites window shows ("Firefox/folder/title") and
// its address.
struct Bookmark {
    QString row;
    QString address;
};

// Both readers offer only http and https addresses, walk each folder once and no deeper than any
// real collection goes, and pass over a file that is no regular file without opening it. A row is
// cut to MaxBookmarkRowLength characters.
inline constexpr qsizetype MaxBookmarkRowLength = 1024;

// The bookmarks of a Firefox profile's places.sqlite, read from a private copy of the file so that
// a running browser's lock cannot stop the reading and the user's file is never touched.
QList<Bookmark> FirefoxBookmarks(const QString &placesFile);
// The bookmarks of a Chromium or Google Chrome profile's Bookmarks file (JSON).
QList<Bookmark> ChromiumBookmarks(const QString &bookmarksFile, const QString &browser);

// A row of Firefox's moz_bookmarks with the address of its place, in the order of its parent's
// children; the walk takes its rows as any source gives them: missing parents, circles and
// repeated ids included.
struct PlaceRow {
    int id = 0;
    int type = 0;
    int parent = 0;
    QString guid;
    QString title;
    QString url;
};
// The bookmarks under Firefox's root folders, found by their fixed identifiers.
QList<Bookmark> FirefoxPlacesBookmarks(const QList<PlaceRow> &rows);
// The bookmarks of the text of a Bookmarks file.
QList<Bookmark> ChromiumBookmarkTree(const QByteArray &json, const QString &browser);
// The bookmarks of every Firefox, Chromium and Google Chrome profile in the profile roots of home
// (the platform's table), in that order. A missing, locked or malformed profile adds nothing.
QList<Bookmark> BrowserBookmarks(const QString &home);
