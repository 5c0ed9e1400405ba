/*
 * Tests FileListNames on a temporary directory: which entries a semicolon-separated list of
 * wildcard patterns selects and in what order, and that a missing or empty directory path gives an
 * empty list.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/filelist.h"
#include "support/qtprinters.h"

namespace {
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(FileList, MatchesThePatternsWithoutRegardToCaseAndSortsByName)
{
    QTemporaryDir dir;
    for (const char *name : {"b.JPG", "a.gif", "C.Png", "notes.txt", "d.jpeg", ".hidden.jpg", "e.jpgx"})
        touch(dir.filePath(QLatin1String(name)));
    // A directory whose name matches "*.jpg" must still be left out.
    QDir(dir.path()).mkdir(QStringLiteral("folder.jpg"));
    const QStringList expected{QStringLiteral("a.gif"), QStringLiteral("b.JPG"), QStringLiteral("C.Png"),
                               QStringLiteral("d.jpeg")};
    // Case is ignored both in matching (b.JPG, C.Png) and in sorting (C after b); the dot-file,
    // the directory, e.jpgx and notes.txt are left out.
    EXPECT_EQ(FileListNames(dir.path(), QStringLiteral("*.gif;*.jpg;*.jpeg;*.bmp;*.png")), expected);
}

TEST(FileList, AMissingOrUnnamedDirectoryListsNothing)
{
    EXPECT_TRUE(FileListNames(QStringLiteral("/no/such/dir"), QStringLiteral("*.jpg")).isEmpty());
    EXPECT_TRUE(FileListNames(QString(), QStringLiteral("*.jpg")).isEmpty());
}
} // namespace
