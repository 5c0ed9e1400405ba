/*
 * Tests FindFiles, which collects files matching a pattern below a folder into FileEntry records,
 * and ShortcutAddress, which reads the address out of an Internet shortcut file. shortcut() writes
 * a file, creating its folders, with a minimal shortcut as default content. found() renders each
 * entry as its folder relative to the root plus its name.
 */
#include "lists/favourites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/qtprinters.h"

namespace {
class Favourites : public ::testing::Test
{
protected:
    QTemporaryDir root;

    void shortcut(const QString &relative, const QByteArray &content = "[InternetShortcut]\r\nURL=http://x/\r\n")
    {
        const QString path = root.path() + u'/' + relative;
        QDir().mkpath(path.section(u'/', 0, -2));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QStringList found(bool recurse = true)
    {
        QList<FileEntry> entries;
        FindFiles(root.path(), recurse, QStringLiteral("*.url"), entries);
        QStringList rows;
        for (const FileEntry &e : entries)
            rows.append(OnlyFolderName(e.Path, root.path()) + e.Name);
        return rows;
    }
};

TEST_F(Favourites, AFolderListsItsOwnShortcutsThenThoseOfItsSubFoldersInOrder)
{
    shortcut(QStringLiteral("B/b1.url"));
    shortcut(QStringLiteral("A/Tief/t.url"));
    shortcut(QStringLiteral("A/a1.url"));
    shortcut(QStringLiteral("z.url"));
    shortcut(QStringLiteral("GROSS.URL"));
    shortcut(QStringLiteral("notiz.txt"));
    // The root's own files come first, and the pattern matches without regard to case, so
    // GROSS.URL counts and notiz.txt does not. The sub-folders follow in name order, each with its
    // whole subtree before the next folder.
    EXPECT_EQ(found(), QStringList({QStringLiteral("GROSS.URL"), QStringLiteral("z.url"), QStringLiteral("A/a1.url"),
                                    QStringLiteral("A/Tief/t.url"), QStringLiteral("B/b1.url")}));
    EXPECT_EQ(found(false), QStringList({QStringLiteral("GROSS.URL"), QStringLiteral("z.url")}));
}

TEST_F(Favourites, AFolderNamedLikeAShortcutIsSearchedOnce)
{
    shortcut(QStringLiteral("x.url/innen.url"));
    // The folder x.url is not taken for a shortcut, but its contents are searched, and only once.
    EXPECT_EQ(found(), QStringList{QStringLiteral("x.url/innen.url")});
}

TEST_F(Favourites, ALinkBackUpIsNotFollowed)
{
    shortcut(QStringLiteral("A/a.url"));
    // The link back to the root must not be followed, or the search would loop through A again and
    // again.
    ASSERT_TRUE(QFile::link(root.path(), root.path() + QStringLiteral("/A/zurueck")));
    EXPECT_EQ(found(), QStringList{QStringLiteral("A/a.url")});
}

TEST_F(Favourites, AMissingFolderAddsNothing)
{
    QList<FileEntry> entries;
    FindFiles(root.path() + QStringLiteral("/fehlt"), true, QStringLiteral("*.url"), entries);
    EXPECT_TRUE(entries.isEmpty());
}

TEST_F(Favourites, TheAddressIsTheUrlKeyOfTheShortcutSection)
{
    // Only the url key of the [InternetShortcut] section counts, whatever the key's case. BASEURL
    // in another section is ignored, and a shortcut without the key yields an empty string.
    shortcut(QStringLiteral("a.url"), "[DEFAULT]\r\nBASEURL=http://alt/\r\n[InternetShortcut]\r\nurl=http://neu/\r\n");
    shortcut(QStringLiteral("ohne.url"), "[InternetShortcut]\r\nIconIndex=0\r\n");
    EXPECT_EQ(ShortcutAddress(root.path() + QStringLiteral("/a.url")), QStringLiteral("http://neu/"));
    EXPECT_EQ(ShortcutAddress(root.path() + QStringLiteral("/ohne.url")), QString());
}
} // namespace
