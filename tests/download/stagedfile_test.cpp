/*
 * Checks that StagedFile keeps written bytes away from the final name until commit() succeeds, and
 * that on commit it can first move an existing file aside and put it back if placing the new one
 * fails. The fixture gives each test a fresh temporary directory, plus helpers to write, read and
 * list entries in it.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "download/stagedfile.h"
#include "support/qtprinters.h"

namespace {
// More than one gathered block, so that part of the body is on disk before commit().
const QByteArray Body = QByteArray(600 * 1024, 'n');

class Staged : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.path() + u'/' + QString::fromUtf8(name); }
    // Every entry of the directory, hidden ones too.
    QStringList entries() const
    {
        // System entries are listed too and sorted by name, so whole listings can be compared as
        // lists.
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    void write(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray contents(const char *name) const
    {
        QFile file(path(name));
        // "(missing)" lets one EXPECT_EQ check both that a file is absent and what a present file
        // holds.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir dir;
};

TEST_F(Staged, AFileWithoutCommitLeavesNothingBehind)
{
    // The second pass writes "old" first. The first pass left nothing behind, so its snapshot is
    // just that one file.
    for (const bool targetExists : {false, true}) {
        SCOPED_TRACE(targetExists ? "over an existing file" : "new file");
        if (targetExists)
            write("pic.gif", "old");
        const QStringList before = entries();
        {
            StagedFile file(path("pic.gif"));
            ASSERT_TRUE(file.open()) << qPrintable(file.errorString());
            file.write(Body);
            // No half file under the final name.
            EXPECT_EQ(contents("pic.gif"), targetExists ? QByteArray("old") : QByteArray("(missing)"));
        }
        // After destruction without commit the directory matches the snapshot: no temporary entry,
        // and any old target unchanged.
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(Staged, CommitPutsTheWholeFileInPlaceAndLeavesNoTemporaryName)
{
    write("pic.gif", "old");
    StagedFile file(path("pic.gif"));
    ASSERT_TRUE(file.open());
    file.write(Body);
    file.write("tail");
    ASSERT_TRUE(file.commit()) << qPrintable(file.errorString());
    // A plain EXPECT_TRUE keeps a failure from printing the 600 KiB body.
    EXPECT_TRUE(contents("pic.gif") == Body + "tail");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("pic.gif")});
}

TEST_F(Staged, TheExistingFileMovesAsideOnlyWhileTheNewOneTakesItsPlace)
{
    struct Case {
        const char *what;
        bool targetBlocked;
        QStringList entries;
        QByteArray existing;
    };
    const Case cases[] = {
        {"put in place", false, {QStringLiteral("a(1).gif"), QStringLiteral("a(2).gif")}, "(missing)"},
        // A directory where the new file belongs: the existing file goes back.
        {"cannot be put in place", true, {QStringLiteral("a(2).gif"), QStringLiteral("a.gif")}, "old"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The blocked case leaves a directory named a(2).gif, so each case starts from an empty
        // directory.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        write("a.gif", "old");
        StagedFile file(path("a(2).gif"));
        ASSERT_TRUE(file.open());
        file.moveAsideOnCommit(path("a.gif"), path("a(1).gif"));
        file.write("new");
        EXPECT_EQ(contents("a(1).gif"), "(missing)");
        if (c.targetBlocked) {
            // A directory with an entry inside now stands where a(2).gif must go.
            QDir().mkpath(path("a(2).gif/full"));
            EXPECT_FALSE(file.commit());
            EXPECT_FALSE(file.errorString().isEmpty());
        } else {
            EXPECT_TRUE(file.commit());
            EXPECT_EQ(contents("a(2).gif"), "new");
            EXPECT_EQ(contents("a(1).gif"), "old");
        }
        // Success leaves the new file and the moved-aside old one. Failure leaves the blocking
        // directory and a.gif back under its own name.
        EXPECT_EQ(entries(), c.entries);
        EXPECT_EQ(contents("a.gif"), c.existing);
    }
}
} // namespace
