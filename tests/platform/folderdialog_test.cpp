/*
 * Tests cSHFolder's BrowseForFolder through ScriptedDialogs, which records each folder request and
 * answers with the next path queued in folders, or a cancel when none is queued. The rest checks
 * the MatchesValidFolder prefix rule and the shell helpers that open documents and mail, name
 * special folders and look up resource strings.
 */
#include "platform/folderdialog.h"

#include <QDir>
#include <gtest/gtest.h>

#include "platform/shell.h"
#include "support/qtprinters.h"
#include "support/scripteddialogs.h"

using namespace Qt::StringLiterals;

namespace {
TEST(FolderDialog, TheChosenFolderComesBackWithItsDisplayName)
{
    ScriptedDialogs dialogs;
    cSHFolder folder;
    folder.Caption = u"Verzeichnis auswählen"_s;
    folder.DefaultPath = u"/home/u/Downloads"_s;
    folder.ValidFolder = u"/home"_s;
    folder.NewDialog = true;
    dialogs.folders.enqueue(u"/home/u/Bilder"_s);

    // The return value is the queued path, and DisplayName is its last component.
    EXPECT_EQ(folder.BrowseForFolder(nullptr, u"Zielverzeichnis"_s), u"/home/u/Bilder"_s);
    EXPECT_EQ(folder.DisplayName(), u"Bilder"_s);
    ASSERT_EQ(dialogs.folderRequests.size(), 1);
    const FolderRequest &r = dialogs.folderRequests.first();
    EXPECT_EQ(r.caption, u"Verzeichnis auswählen"_s);
    EXPECT_EQ(r.title, u"Zielverzeichnis"_s);
    EXPECT_EQ(r.defaultPath, u"/home/u/Downloads"_s);
    EXPECT_EQ(r.validFolder, u"/home"_s);
    // Every property set on folder reaches the request: NewDialog shows up as newFolders.
    EXPECT_TRUE(r.newFolders);
}

TEST(FolderDialog, ACancelGivesTheEmptyText)
{
    ScriptedDialogs dialogs;
    cSHFolder folder;
    // With nothing queued the dialog cancels, yet the request is still recorded once.
    EXPECT_EQ(folder.BrowseForFolder(nullptr, u"x"_s), QString());
    EXPECT_EQ(dialogs.folderRequests.size(), 1);
}

TEST(FolderDialog, ValidFolderIsAPrefixComparedWithoutCase)
{
    const struct {
        const char *path, *valid;
        bool ok;
    } cases[] = {
        {"/home/u/Bilder", "", true}, {"/home/u/Bilder", "/home/u", true}, {"/HOME/U/x", "/home/u", true},
        {"/home/u", "/home/u", true}, {"/home/v", "/home/u", false},       {"/tmp", "/home", false},
    };
    // An empty valid folder accepts any path; otherwise the path must begin with it, case ignored,
    // and the valid folder itself counts as inside.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.valid);
        EXPECT_EQ(MatchesValidFolder(QLatin1String(c.path), QLatin1String(c.valid)), c.ok);
    }
}

TEST(Shell, DocumentsAndMailGoToTheDesktopsDefaultProgram)
{
    ScriptedDialogs dialogs;
    OpenDocument(u"/app/help/index.html"_s);
    OpenMailMessage(u"a@b.example"_s, u"Neue Seite"_s, u"x&y=1"_s);
    // The mail becomes a mailto address with Subject and Body percent-encoded: space as %20, '&'
    // as %26 and '=' as %3D, so the body's own '&' and '=' cannot split the query.
    EXPECT_EQ(dialogs.opened,
              QStringList({u"/app/help/index.html"_s, u"mailto:a@b.example?Subject=Neue%20Seite&Body=x%26y%3D1"_s}));
}

TEST(Shell, OnlyTheFavoritesFolderIsASpecialFolder)
{
    // Only FavoritesFolderNumber maps to a path, the home directory plus "/Favorites"; 5 gives
    // empty text, and so does this resource lookup.
    EXPECT_EQ(GetSpecialFolderPath(FavoritesFolderNumber), QDir::homePath() + u"/Favorites"_s);
    EXPECT_EQ(GetSpecialFolderPath(5), QString());
    EXPECT_EQ(GetResourceString(32755, u"CMDLGDE.DLL"_s), QString());
}
} // namespace
