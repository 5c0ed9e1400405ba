/*
 * Tests reading browser bookmarks from Firefox places databases and Chromium Bookmarks files, and
 * tests the favourites import window. HomeFixture points HOME at a scratch directory for each test
 * and restores it afterwards. Its helpers write files, build places databases, create named pipes
 * and lay out a Chromium profile there. The Bookmarks tests call the reading functions directly
 * and compare rows rendered as "row = address". FavouritesWindow fills an ImportFavWindow from
 * shortcut files and the Chromium profile, drives its buttons and list, and checks what reaches
 * the address box of a RecordingView.
 */
#include "lists/importfavwindow.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/engine.h"
#include "lists/bookmarks.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/testappdir.h"

namespace {
// A home directory of its own for each test, with the user's favourites and browser profiles.
class HomeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous HOME is kept so TearDown can put it back for later tests. The home
        // directory member already exists when SetUp runs.
        m_previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override { qputenv("HOME", m_previousHome); }

    void write(const QString &relative, const QByteArray &content)
    {
        const QString path = home.path() + u'/' + relative;
        // section(u'/', 0, -2) drops the file name, leaving the parent folder to create.
        QDir().mkpath(path.section(u'/', 0, -2));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A Firefox profile's places.sqlite with the given statements run after its two tables are made.
    QString placesFile(const QString &profile, std::initializer_list<const char *> statements)
    {
        const QString path =
            home.path() + QStringLiteral("/.mozilla/firefox/") + profile + QStringLiteral("/places.sqlite");
        QDir().mkpath(path.section(u'/', 0, -2));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)")));
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, "
                                              "fk INTEGER, parent INTEGER, position INTEGER, title TEXT, guid TEXT)")));
            for (const char *s : statements)
                EXPECT_TRUE(q.exec(QLatin1String(s))) << s;
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        return path;
    }
    // A Firefox profile: the menu with a sub-folder, the toolbar, tags and a query to be passed over.
    void firefoxProfile(const QString &profile)
    {
        // Rows with an fk are bookmarks pointing into moz_places, and rows without one are
        // folders. Under the root sit menu, toolbar, tags and unfiled. The menu holds the folder
        // Bilder with Galerie, the bookmark Start and a place: query. The tag folder foto refers
        // to Galerie's place again, and the toolbar holds an untitled bookmark.
        placesFile(profile,
                   {"INSERT INTO moz_places VALUES (1, 'http://galerie/'), (2, 'http://start/'), "
                    "(3, 'place:sort=8'), (4, 'http://leiste/')",
                    "INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 'root________'), "
                    "(2, 2, NULL, 1, 0, 'menu', 'menu________'), (3, 2, NULL, 1, 1, 'toolbar', 'toolbar_____'), "
                    "(4, 2, NULL, 1, 2, 'tags', 'tags________'), (5, 2, NULL, 1, 3, 'unfiled', 'unfiled_____'), "
                    "(6, 2, NULL, 2, 0, 'Bilder', 'f1'), (7, 1, 1, 6, 0, 'Galerie', 'b1'), "
                    "(8, 1, 2, 2, 1, 'Start', 'b2'), (9, 1, 3, 2, 2, 'Zuletzt', 'b3'), "
                    "(10, 2, NULL, 4, 0, 'foto', 't1'), (11, 1, 1, 10, 0, NULL, 't2'), (12, 1, 4, 3, 0, NULL, 'b4')"});
    }
    void fifo(const QString &relative)
    {
        const QString path = home.path() + u'/' + relative;
        QDir().mkpath(path.section(u'/', 0, -2));
        // A named pipe: opening it for reading blocks until a writer appears.
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    void chromiumProfile()
    {
        // Two roots hold bookmarks, one of them inside the sub-folder F, and the synced root is
        // empty.
        write(QStringLiteral(".config/chromium/Default/Bookmarks"), R"({"roots": {
            "bookmark_bar": {"name": "Lesezeichenleiste", "type": "folder", "children": [
                {"type": "folder", "name": "F", "children": [{"type": "url", "name": "B", "url": "http://b/"}]},
                {"type": "url", "name": "A", "url": "http://a/"}]},
            "other": {"name": "Weitere", "type": "folder", "children": [{"type": "url", "name": "C", "url": "http://c/"}]},
            "synced": {"name": "Mobil", "type": "folder", "children": []}}})");
    }

    TestAppDir app;
    QTemporaryDir home;

private:
    QByteArray m_previousHome;
};

QStringList rowsOf(const QList<Bookmark> &bookmarks)
{
    QStringList rows;
    for (const Bookmark &b : bookmarks)
        rows.append(b.row + QStringLiteral(" = ") + b.address);
    return rows;
}

using Bookmarks = HomeFixture;

TEST_F(Bookmarks, FirefoxAndChromiumProfilesListTheirBookmarksFolderByFolder)
{
    firefoxProfile(QStringLiteral("abc.default"));
    chromiumProfile();
    // Firefox rows come before Chromium rows. Within a folder, its own bookmarks come before those
    // of its sub-folders, so Start precedes Bilder/Galerie and A precedes F/B. The query, the tag
    // entry and the empty roots add nothing. An untitled bookmark uses its address as its name.
    EXPECT_EQ(rowsOf(BrowserBookmarks(home.path())),
              QStringList({QStringLiteral("Firefox/#254/Start = http://start/"),
                           QStringLiteral("Firefox/#254/Bilder/Galerie = http://galerie/"),
                           QStringLiteral("Firefox/#255/http://leiste/ = http://leiste/"),
                           QStringLiteral("Chromium/Lesezeichenleiste/A = http://a/"),
                           QStringLiteral("Chromium/Lesezeichenleiste/F/B = http://b/"),
                           QStringLiteral("Chromium/Weitere/C = http://c/")}));
}

TEST_F(Bookmarks, TheFirefoxFileItselfIsNeverChanged)
{
    firefoxProfile(QStringLiteral("p"));
    const QString places = home.path() + QStringLiteral("/.mozilla/firefox/p/places.sqlite");
    QFile file(places);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The profile's three bookmarks are read, yet the file's bytes stay the same and no other file
    // appears beside it.
    EXPECT_EQ(FirefoxBookmarks(places).size(), 3);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(home.path() + QStringLiteral("/.mozilla/firefox/p")).entryList(QDir::Files),
              QStringList{QStringLiteral("places.sqlite")});
}

TEST_F(Bookmarks, ChangesStillInTheJournalOfARunningBrowserAreRead)
{
    firefoxProfile(QStringLiteral("p"));
    const QString places = home.path() + QStringLiteral("/.mozilla/firefox/p/places.sqlite");
    {
        QSqlDatabase browser = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("browser"));
        browser.setDatabaseName(places);
        ASSERT_TRUE(browser.open());
        QSqlQuery q(browser);
        // A second connection switches the database to a write-ahead log and turns off automatic
        // checkpoints. The inserted toolbar bookmark then exists only in the -wal file, and the
        // reader must still see it.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO moz_bookmarks VALUES (13, 1, 2, 3, 1, 'Neu', 'b5')")));
        ASSERT_TRUE(QFile::exists(places + QStringLiteral("-wal")));
        const QStringList rows = rowsOf(FirefoxBookmarks(places));
        EXPECT_TRUE(rows.contains(QStringLiteral("Firefox/#255/Neu = http://start/"))) << rows.join(u'|').toStdString();
        browser.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("browser"));
}

TEST_F(Bookmarks, ABrokenProfileAddsNothingAndTheOthersStillList)
{
    write(QStringLiteral(".mozilla/firefox/kaputt/places.sqlite"), "kein SQLite");
    write(QStringLiteral(".config/google-chrome/Default/Bookmarks"), "{nicht json");
    write(QStringLiteral(".config/google-chrome/Leer/Bookmarks"), "[1, 2]");
    chromiumProfile();
    // A file that is not SQLite, invalid JSON and JSON that is an array each add nothing, while
    // the working Chromium profile still gives its three rows. A missing home gives no rows.
    EXPECT_EQ(BrowserBookmarks(home.path()).size(), 3);
    EXPECT_TRUE(BrowserBookmarks(home.path() + QStringLiteral("/fehlt")).isEmpty());
}

// A folder whose parent links lead back to itself, through a root folder or not: every folder is
// walked once, and what lies in the circle is listed once.
TEST_F(Bookmarks, ACircleOfFolderParentsIsWalkedOnce)
{
    // Here the menu's parent is the folder Kreis, whose parent is the menu, and the toolbar is its
    // own parent. K and S must each be listed once.
    const QString places =
        placesFile(QStringLiteral("p"), {"INSERT INTO moz_places VALUES (1, 'http://kreis/'), (2, 'http://selbst/')",
                                         "INSERT INTO moz_bookmarks VALUES (2, 2, NULL, 6, 0, 'menu', 'menu________'), "
                                         "(6, 2, NULL, 2, 0, 'Kreis', 'f1'), (7, 1, 1, 6, 0, 'K', 'b1'), "
                                         "(3, 2, NULL, 3, 0, 'toolbar', 'toolbar_____'), (8, 1, 2, 3, 1, 'S', 'b2')"});
    EXPECT_EQ(rowsOf(FirefoxBookmarks(places)), QStringList({QStringLiteral("Firefox/#254/Kreis/K = http://kreis/"),
                                                             QStringLiteral("Firefox/#255/S = http://selbst/")}));
}

// Folders nested deeper than anyone files bookmarks end the walk there instead of the stack.
TEST_F(Bookmarks, FoldersNestedWithoutEndStopAtADepth)
{
    QByteArray folders = "INSERT INTO moz_bookmarks VALUES (2, 2, NULL, 1, 0, 'menu', 'menu________'), "
                         "(3, 1, 1, 2, 0, 'Oben', 'b1')";
    // Builds a chain of 4990 folders, each inside the one before. Oben, directly in the menu, is
    // listed, and Unten at the bottom of the chain is not.
    for (int id = 10; id < 5000; ++id)
        folders += ", (" + QByteArray::number(id) + ", 2, NULL, " + QByteArray::number(id == 10 ? 2 : id - 1) +
                   ", 1, 'f', 'f" + QByteArray::number(id) + "')";
    folders += ", (5000, 1, 1, 4999, 0, 'Unten', 'b2')";
    const QString places =
        placesFile(QStringLiteral("p"), {"INSERT INTO moz_places VALUES (1, 'http://a/')", folders.constData()});
    EXPECT_EQ(rowsOf(FirefoxBookmarks(places)), QStringList{QStringLiteral("Firefox/#254/Oben = http://a/")});
}

// A pipe or any other file that is no regular file would block the window for good once opened.
TEST_F(Bookmarks, AFileThatIsNoRegularFileIsPassedOverUnopened)
{
    fifo(QStringLiteral(".mozilla/firefox/a/places.sqlite"));
    firefoxProfile(QStringLiteral("b"));
    fifo(QStringLiteral(".mozilla/firefox/b/places.sqlite-wal"));
    fifo(QStringLiteral(".config/chromium/Default/Bookmarks"));
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/.config/chromium/Ordner/Bookmarks")));
    // The pipe profile a, profile b's pipe journal, the pipe Bookmarks file and the folder named
    // Bookmarks are all skipped. Profile b's database still yields its three bookmarks.
    EXPECT_EQ(BrowserBookmarks(home.path()).size(), 3);
}

// A control character would break the address box (found by fuzzing).
TEST_F(Bookmarks, OnlyAddressesThatCanBeFetchedAreOffered)
{
    const QString places = placesFile(QStringLiteral("p"),
                                      {"INSERT INTO moz_places VALUES (1, 'javascript:alert(1)'), "
                                       "(2, 'JavaScript:void(0)'), (3, 'HTTPS://sicher/'), (4, 'file:///etc/passwd'), "
                                       "(5, 'about:config'), (6, 'data:text/html,x'), (7, 'http://web/'), "
                                       "(8, 'http://zwei/' || char(10) || 'zeilen'), (9, 'http://null/' || char(0))",
                                       "INSERT INTO moz_bookmarks VALUES (2, 2, NULL, 1, 0, 'menu', 'menu________'), "
                                       "(11, 1, 1, 2, 0, 'a', 'b1'), (12, 1, 2, 2, 1, 'b', 'b2'), "
                                       "(13, 1, 3, 2, 2, 'c', 'b3'), (14, 1, 4, 2, 3, 'd', 'b4'), "
                                       "(15, 1, 5, 2, 4, 'e', 'b5'), (16, 1, 6, 2, 5, 'f', 'b6'), "
                                       "(17, 1, 7, 2, 6, 'g', 'b7'), (18, 1, 8, 2, 7, 'h', 'b8'), "
                                       "(19, 1, 9, 2, 8, 'i', 'b9')"});
    // Only http and https addresses, in any letter case, without control characters remain.
    // Script, file, about and data addresses are dropped, as are addresses holding a line feed or
    // a NUL.
    EXPECT_EQ(rowsOf(FirefoxBookmarks(places)), QStringList({QStringLiteral("Firefox/#254/c = HTTPS://sicher/"),
                                                             QStringLiteral("Firefox/#254/g = http://web/")}));
    write(QStringLiteral(".config/chromium/Default/Bookmarks"), R"json({"roots": {"bookmark_bar": {"name": "L",
        "type": "folder", "children": [{"type": "url", "name": "J", "url": "javascript:alert(1)"},
        {"type": "url", "name": "T", "url": "https://t/\ta"}, {"type": "url", "name": "W", "url": "https://w/"}]}}})json");
    // The Chromium reader drops the same kinds of address; here that is the script address and the
    // one holding a tab.
    EXPECT_EQ(rowsOf(ChromiumBookmarks(home.path() + QStringLiteral("/.config/chromium/Default/Bookmarks"),
                                       QStringLiteral("Chromium"))),
              QStringList{QStringLiteral("Chromium/L/W = https://w/")});
}

// Deep folders with long names: every row is cut, so that a file of some kilobytes cannot make
// rows of hundreds of megabytes (found by fuzzing).
TEST_F(Bookmarks, RowsAreCutHoweverDeepAndLongNamedTheirFoldersAre)
{
    const QString name(250, u'x');
    const QString folders = (u'/' + name).repeated(50);
    // PlaceRow fields in order: id, type, parent, guid, title and url. Fifty folders with
    // 250-character names hang below the menu, each inside the one before, and bookmark B lies at
    // the bottom.
    QList<PlaceRow> rows{{1, 2, 0, QStringLiteral("menu________"), QStringLiteral("M"), {}}};
    for (int id = 10; id < 60; ++id)
        rows.append({id, 2, id == 10 ? 1 : id - 1, QString::number(id), name, {}});
    rows.append({100, 1, 59, QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("http://a/")});
    // The folder path of about 12,500 characters is cut to MaxBookmarkRowLength. The " = address"
    // part is appended after the cut and is not shortened.
    EXPECT_EQ(rowsOf(FirefoxPlacesBookmarks(rows)),
              QStringList{(QStringLiteral("Firefox/#254") + folders + QStringLiteral("/B")).left(MaxBookmarkRowLength) +
                          QStringLiteral(" = http://a/")});

    QJsonObject node{{QStringLiteral("type"), QStringLiteral("url")},
                     {QStringLiteral("url"), QStringLiteral("http://c/")}};
    // The JSON tree is built from the inside out: the url node, which has no name, is wrapped in
    // 50 named folders. Without a name, the row ends in the address.
    for (int i = 0; i < 50; ++i)
        node = {{QStringLiteral("type"), QStringLiteral("folder")},
                {QStringLiteral("name"), name},
                {QStringLiteral("children"), QJsonArray{node}}};
    const QJsonObject bar{{QStringLiteral("name"), QStringLiteral("L")},
                          {QStringLiteral("children"), QJsonArray{node}}};
    const QJsonObject roots{{QStringLiteral("bookmark_bar"), bar}};
    const QByteArray file = QJsonDocument(QJsonObject{{QStringLiteral("roots"), roots}}).toJson();
    EXPECT_EQ(
        rowsOf(ChromiumBookmarkTree(file, QStringLiteral("Chromium"))),
        QStringList{(QStringLiteral("Chromium/L") + folders + QStringLiteral("/http://c/")).left(MaxBookmarkRowLength) +
                    QStringLiteral(" = http://c/")});
}

// The private copy of a profile's history is gone again however the reading went.
TEST_F(Bookmarks, ThePrivateCopyIsRemovedWhateverTheFileHolds)
{
    QTemporaryDir temp;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    // Redirecting TMPDIR puts the private copy in a folder this test can inspect. After each read
    // it must be empty again: after a good profile, after one whose menu is its own parent, and
    // after a file that is not SQLite.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    firefoxProfile(QStringLiteral("gut"));
    const QString circle = placesFile(QStringLiteral("kreis"),
                                      {"INSERT INTO moz_bookmarks VALUES (2, 2, NULL, 2, 0, 'menu', 'menu________')"});
    write(QStringLiteral("kaputt/places.sqlite"), "kein SQLite");
    const QString files[] = {home.path() + QStringLiteral("/.mozilla/firefox/gut/places.sqlite"), circle,
                             home.path() + QStringLiteral("/kaputt/places.sqlite")};
    for (const QString &places : files) {
        SCOPED_TRACE(places.toStdString());
        FirefoxBookmarks(places);
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
    qputenv("TMPDIR", previousTemp);
}

// SetUp adds two shortcut folders, one shortcut without an address, and the Chromium profile, then
// fills the window. The address box starts as "vorher", so each test can see whether the window
// changed it.
class FavouritesWindow : public HomeFixture
{
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        write(QStringLiteral("Favorites/a.url"), "[InternetShortcut]\r\nURL=http://fa/\r\n");
        write(QStringLiteral("Favorites/Bilder/b.url"), "[InternetShortcut]\r\nURL=http://fb/\r\n");
        write(QStringLiteral("Favorites/Bilder/ohne.url"), "[InternetShortcut]\r\n");
        chromiumProfile();
        window.applyTexts();
        window.fillFavourites();
        view.texts[Control::txtURL] = QStringLiteral("vorher");
    }
    template <typename T> T *child(const char *name) { return window.findChild<T *>(QLatin1String(name)); }
    QListWidget *list() { return child<QListWidget>("lstFavs"); }
    void select(std::initializer_list<int> rows)
    {
        for (int row : rows)
            list()->item(row)->setSelected(true);
    }

    RecordingView view;
    // Declaration order is construction order. The engine needs the view and the window needs the
    // engine, so these three must stay in this order.
    Engine engine{&view};
    ImportFavWindow window{engine, nullptr};
};

TEST_F(FavouritesWindow, ListsTheShortcutsFolderByFolderThenTheBookmarks)
{
    QStringList rows;
    for (int i = 0; i < list()->count(); ++i)
        rows.append(list()->item(i)->text());
    // Shortcuts come first, relative to the Favorites folder, then the Chromium bookmarks. No
    // Firefox profile exists here.
    EXPECT_EQ(rows,
              QStringList({QStringLiteral("a.url"), QStringLiteral("Bilder/b.url"), QStringLiteral("Bilder/ohne.url"),
                           QStringLiteral("Chromium/Lesezeichenleiste/A"),
                           QStringLiteral("Chromium/Lesezeichenleiste/F/B"), QStringLiteral("Chromium/Weitere/C")}));
    EXPECT_EQ(list()->item(1)->toolTip(), QStringLiteral("Bilder/b.url"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("#176"));
    EXPECT_EQ(child<QPushButton>("cmdImportFavs")->text(), QStringLiteral("#180"));
}

TEST_F(FavouritesWindow, TheChosenAddressesAreJoinedInRowOrder)
{
    select({3, 0, 2});
    child<QPushButton>("cmdImportFavs")->click();
    EXPECT_EQ(view.texts.value(Control::txtURL), QStringLiteral("http://fa/;;http://a/"));
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(FavouritesWindow, ImportingWithNothingChosenLeavesTheAddressBoxAndCloses)
{
    // With nothing chosen, the address box keeps its text, yet the dialog still ends as accepted.
    child<QPushButton>("cmdImportFavs")->click();
    EXPECT_EQ(view.texts.value(Control::txtURL), QStringLiteral("vorher"));
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(FavouritesWindow, CloseChangesNothing)
{
    select({0});
    child<QPushButton>("cmdClose")->click();
    EXPECT_EQ(view.texts.value(Control::txtURL), QStringLiteral("vorher"));
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(FavouritesWindow, AllAndNoneChooseEveryRowOrNone)
{
    child<QPushButton>("cmdSelAll")->click();
    EXPECT_EQ(list()->selectedItems().size(), list()->count());
    EXPECT_TRUE(window.isEnabled());
    child<QPushButton>("cmdSelNone")->click();
    EXPECT_TRUE(list()->selectedItems().isEmpty());
}

TEST_F(FavouritesWindow, AClickedRowShowsItsAddress)
{
    // The signal is emitted directly, as a mouse click would. Row 1 is Bilder/b.url and row 5 is
    // the Chromium bookmark C.
    emit list()->itemClicked(list()->item(1));
    EXPECT_EQ(child<QLabel>("lblActFav")->text(), QStringLiteral("URL: http://fb/"));
    emit list()->itemClicked(list()->item(5));
    EXPECT_EQ(child<QLabel>("lblActFav")->text(), QStringLiteral("URL: http://c/"));
}
} // namespace
