/*
 * Checks ConfirmDirectory, which asks a Yes/No/Cancel question before creating a missing
 * directory; TypedDirectory, which turns typed text into an absolute path or an empty string; and
 * CheckTypedDirectory, which combines the two and refuses a relative path with a message.
 * ScriptedMessages records each box and answers from a queue. TestAppDir supplies numbered
 * language texts in which "VAR" is replaced by the path, and a text it does not supply shows as
 * "#" followed by its number.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "download/directorycheck.h"
#include "support/qtprinters.h"
#include "support/scriptedmessages.h"
#include "support/testappdir.h"

namespace {
TEST(DirectoryCheck, AMissingDirectoryIsCreatedOnlyOnYes)
{
    TestAppDir app({{106, QStringLiteral("missing VAR?")}});
    QTemporaryDir root;
    // A regular file, so the "/file/sub" case needs a directory below a file.
    QFile blocker(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // An existing directory, the root itself, needs no question. "/new/deeper" is created two
    // levels deep on Yes. No and Cancel leave nothing behind. Below the file, Yes is given but
    // creation fails and a second, exclamation box shows text 107.
    const struct {
        const char *dir;
        MsgAnswer answer;
        bool ready;
        int boxes;
        bool created;
    } cases[] = {
        {"", MsgAnswer::Yes, true, 0, true},
        {"/new/deeper", MsgAnswer::Yes, true, 1, true},
        {"/no", MsgAnswer::No, false, 1, false},
        {"/cancelled", MsgAnswer::Cancel, false, 1, false},
        // Below a file nothing can be created: text 107 says so.
        {"/file/sub", MsgAnswer::Yes, false, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dir);
        ScriptedMessages messages;
        // One queued answer per case; each case gets a fresh ScriptedMessages, so nothing carries
        // over between cases.
        messages.answers.enqueue(c.answer);
        const QString dir = root.path() + QLatin1String(c.dir);
        EXPECT_EQ(ConfirmDirectory(dir), c.ready);
        EXPECT_EQ(QFileInfo(dir).isDir(), c.created);
        ASSERT_EQ(messages.shown.size(), c.boxes);
        if (c.boxes == 0)
            continue;
        EXPECT_EQ(messages.shown.at(0).text, QStringLiteral("missing ") + dir + u'?');
        EXPECT_EQ(messages.shown.at(0).icon, MsgIcon::Question);
        EXPECT_EQ(messages.shown.at(0).buttons, MsgButtons::YesNoCancel);
        if (c.boxes == 2) {
            EXPECT_EQ(messages.shown.at(1).text, QStringLiteral("#107"));
            EXPECT_EQ(messages.shown.at(1).icon, MsgIcon::Exclamation);
        }
    }
}

TEST(DirectoryCheck, ATypedDirectoryIsTrimmedExpandedAndTakenOnlyFromTheRoot)
{
    const QString home = QDir::homePath();
    // Surrounding whitespace is trimmed, a trailing slash is dropped except for "/" itself, and
    // inner spaces are kept. "~" alone or "~/" at the start means home. Any other text that does
    // not start at the root gives an empty string.
    const struct {
        const char *typed;
        QString dir;
    } cases[] = {
        {" /data/bilder ", QStringLiteral("/data/bilder")},
        {"\t/data/fotos/\n", QStringLiteral("/data/fotos")},
        {"/data/ mit Leerzeichen /", QStringLiteral("/data/ mit Leerzeichen")},
        {"/", QStringLiteral("/")},
        {"~/Bilder", home + QStringLiteral("/Bilder")},
        {"~", home},
        {"~/", home},
        // Only the leading "~" stands for the home directory.
        {"/data/~/x", QStringLiteral("/data/~/x")},
        {"~fremd/bilder", QString()},
        {"bilder", QString()},
        {"./bilder", QString()},
        {"../bilder", QString()},
        {"", QString()},
        {"   ", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TypedDirectory(QString::fromUtf8(c.typed)), c.dir);
    }
}

TEST(DirectoryCheck, TheCheckedDirectoryIsTheOneCreatedAndARelativeOneIsRefusedWithAMessage)
{
    TestAppDir app({{264, QStringLiteral("not from the root: VAR")}});
    QTemporaryDir root;
    ScriptedMessages messages;
    messages.answers.enqueue(MsgAnswer::Yes);
    // The leading space and the trailing "/ " are removed before checking, so the directory
    // created is exactly root/neu and nothing else appears in root.
    const std::optional<QString> dir = CheckTypedDirectory(u' ' + root.path() + QStringLiteral("/neu/ "));
    ASSERT_TRUE(dir.has_value());
    EXPECT_EQ(*dir, root.path() + QStringLiteral("/neu"));
    EXPECT_TRUE(QFileInfo(*dir).isDir());
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("neu")});
    ASSERT_EQ(messages.shown.size(), 1);

    messages.shown.clear();
    // A relative path asks no question: the only box is the exclamation with text 264 and the
    // trimmed path.
    EXPECT_FALSE(CheckTypedDirectory(QStringLiteral(" bilder/neu ")).has_value());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).text, QStringLiteral("not from the root: bilder/neu"));
    EXPECT_EQ(messages.shown.at(0).icon, MsgIcon::Exclamation);
}
} // namespace
