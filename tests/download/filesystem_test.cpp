/*
 * Checks the path helpers against real directories made by QTemporaryDir. DirExists and FileExists
 * tell directories from files and accept the blank, slash and doubled-slash forms shown.
 * MakeDirPath builds every missing level but stops at a level that is a file.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "download/filesystem.h"
#include "support/qtprinters.h"

namespace {
TEST(FileSystem, DirExistsAcceptsBlanksAndOneTrailingSlash)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    QFile file(d + QStringLiteral("/f.gif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_TRUE(DirExists(d));
    EXPECT_TRUE(DirExists(d + u'/'));
    // Leading blanks and a trailing slash followed by a blank still name the directory.
    EXPECT_TRUE(DirExists(QStringLiteral("  ") + d + QStringLiteral("/ ")));
    EXPECT_TRUE(DirExists(QStringLiteral("/")));
    EXPECT_FALSE(DirExists(d + QStringLiteral("/f.gif")));
    EXPECT_FALSE(DirExists(d + QStringLiteral("/missing")));
    // An empty path names no directory.
    EXPECT_FALSE(DirExists(QString()));

    EXPECT_TRUE(FileExists(d + QStringLiteral("/f.gif")));
    // A doubled slash inside the path still finds the file.
    EXPECT_TRUE(FileExists(d + QStringLiteral("//f.gif")));
    EXPECT_FALSE(FileExists(d));
    EXPECT_FALSE(FileExists(d + QStringLiteral("/missing.gif")));
}

TEST(FileSystem, MakeDirPathCreatesEveryMissingLevel)
{
    QTemporaryDir dir;
    MakeDirPath(dir.path() + QStringLiteral("/host/d1/d2/"));
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/host/d1/d2")).isDir());
    // A doubled slash makes no empty level.
    MakeDirPath(dir.path() + QStringLiteral("/host//d3"));
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/host/d3")).isDir());
}

TEST(FileSystem, MakeDirPathStopsAtALevelItCannotCreate)
{
    QTemporaryDir dir;
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The level named file is a plain file, so nothing below it can be created.
    MakeDirPath(dir.path() + QStringLiteral("/file/sub/deeper"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/file/sub")));
}
} // namespace
