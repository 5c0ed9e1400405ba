/*
 * Tests a text-file store of registry keys and values, with each key written as a bracketed
 * section line and each value as a name=value line below it, and with lookups that ignore case.
 * Every test starts and ends with no store file, so its results depend only on what it writes. The
 * tests cover the creation of parent keys, the round trip of awkward names and values, deleting
 * keys together with their empty parents, tolerance of foreign lines, and concurrent writers.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "core/textfile.h"
#include "platform/registry.h"

namespace {
class Registry : public ::testing::Test
{
protected:
    // Removing the store before each test means the first write creates it, and removing it
    // afterwards keeps the tests independent of each other.
    void SetUp() override { QFile::remove(RegistryStorePath()); }
    void TearDown() override { QFile::remove(RegistryStorePath()); }

    // Returns the raw store text. If ReadTextFile cannot read the file, the result stays an empty
    // string.
    static QString storeText()
    {
        QString text;
        ReadTextFile(RegistryStorePath(), &text);
        return text;
    }
};

TEST_F(Registry, WritesCreateEveryKeyOfThePathAndReadsIgnoreCase)
{
    ASSERT_TRUE(WriteRegistryString(QStringLiteral("Software\\Vendor\\Entry"), QStringLiteral("Exec"),
                                    QStringLiteral("/opt/x")));
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("software\\VENDOR\\entry"), QStringLiteral("EXEC")),
              QStringLiteral("/opt/x"));
    // Each level of the path gets its own section line, parents first, even though only the
    // deepest level holds a value.
    EXPECT_EQ(storeText(), QStringLiteral("[Software]\n[Software\\Vendor]\n[Software\\Vendor\\Entry]\nExec=/opt/x\n"));

    // A second write replaces the value under its first spelling.
    WriteRegistryString(QStringLiteral("Software\\Vendor\\Entry"), QStringLiteral("exec"), QStringLiteral("/opt/y"));
    EXPECT_EQ(storeText(), QStringLiteral("[Software]\n[Software\\Vendor]\n[Software\\Vendor\\Entry]\nExec=/opt/y\n"));
}

TEST_F(Registry, MissingKeysAndValuesReadEmpty)
{
    // Only A\B exists. The cases read a missing value, a key that is missing, an empty key path,
    // and an empty value name under a missing key, and each must give an empty string.
    CreateRegistryKey(QStringLiteral("A\\B"));
    const struct {
        const char *key;
        const char *value;
    } cases[] = {{"A\\B", "Exec"}, {"A\\anykey", "Exec"}, {"", "Exec"}, {"Z", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ReadRegistryValue(QLatin1String(c.key), QLatin1String(c.value)), QString());
    }
    // A path made only of a separator names no key and is refused. A key containing a line break
    // is refused too, since it would split its section line.
    EXPECT_FALSE(CreateRegistryKey(QStringLiteral("\\")));
    EXPECT_FALSE(WriteRegistryString(QStringLiteral("A\nB"), QStringLiteral("x"), QStringLiteral("y")));
}

TEST_F(Registry, NamesAndValuesWithLineBreaksEqualSignsAndBackslashesComeBackUnchanged)
{
    const QString key = QStringLiteral("Software\\Odd");
    const struct {
        QString name;
        QString value;
    } cases[] = {
        {QStringLiteral("a=b"), QStringLiteral("c=d")},
        {QStringLiteral("[x]"), QStringLiteral("[y]")},
        {QStringLiteral("back\\slash"), QStringLiteral("C:\\dir\\n")},
        {QStringLiteral("lines"), QStringLiteral("one\r\ntwo\n")},
        {QString(), QStringLiteral("default value")},
        {QStringLiteral("Default Visible"), QString()},
    };
    for (const auto &c : cases)
        ASSERT_TRUE(WriteRegistryString(key, c.name, c.value));
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.name));
        EXPECT_EQ(ReadRegistryValue(key, c.name), c.value);
    }
    // The store holds the [Software] and [Software\Odd] section lines plus one line per value. So
    // every name and value, including those with line breaks, must still take exactly one line.
    EXPECT_EQ(SplitLines(storeText()).size(), 2 + int(std::size(cases)));
}

TEST_F(Registry, AValueReadsUpToItsFirstNul)
{
    // The value holds a NUL between "abc" and "def", and reading stops at that NUL.
    WriteRegistryString(QStringLiteral("K"), QStringLiteral("v"),
                        QStringLiteral("abc") + QChar(0) + QStringLiteral("def"));
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("K"), QStringLiteral("v")), QStringLiteral("abc"));
}

TEST_F(Registry, DeletingTheLastKeyTakesItsEmptyParentsAndLeavesTheStoreAsBefore)
{
    WriteRegistryString(QStringLiteral("Software\\Other"), QStringLiteral("keep"), QStringLiteral("1"));
    // The snapshot is taken once Software\Other exists. Deleting the deep key must then remove
    // Software\Microsoft and its Extensions key as well, but leave Software in place.
    const QString before = storeText();
    WriteRegistryString(QStringLiteral("Software\\Microsoft\\Extensions\\{G}"), QStringLiteral("Exec"),
                        QStringLiteral("x"));
    // A key that still has subkeys cannot be deleted.
    EXPECT_FALSE(DeleteRegistryKey(QStringLiteral("Software\\Microsoft")));
    // Deletion matches the path without regard to case, as reads do.
    EXPECT_TRUE(DeleteRegistryKey(QStringLiteral("software\\microsoft\\extensions\\{g}")));
    EXPECT_EQ(storeText(), before);
    // Deleting the same key a second time fails, because it no longer exists.
    EXPECT_FALSE(DeleteRegistryKey(QStringLiteral("Software\\Microsoft\\Extensions\\{G}")));
}

TEST_F(Registry, AParentWithValuesOrOtherKeysStays)
{
    WriteRegistryString(QStringLiteral("Root"), QStringLiteral("v"), QStringLiteral("1"));
    CreateRegistryKey(QStringLiteral("Root\\Mid\\A"));
    CreateRegistryKey(QStringLiteral("Root\\Mid\\B"));
    EXPECT_TRUE(DeleteRegistryKey(QStringLiteral("Root\\Mid\\A")));
    // Root\Mid stays while B is still under it, and Root stays because it holds v=1.
    EXPECT_EQ(storeText(), QStringLiteral("[Root]\nv=1\n[Root\\Mid]\n[Root\\Mid\\B]\n"));
    EXPECT_TRUE(DeleteRegistryKey(QStringLiteral("Root\\Mid\\B")));
    // Once B goes, Mid has neither values nor subkeys, so it is removed as well.
    EXPECT_EQ(storeText(), QStringLiteral("[Root]\nv=1\n"));
}

TEST_F(Registry, AStoreWithForeignLinesKeepsWhatItCanRead)
{
    // After SetUp the store's folder may not exist, so it is created before a hand-made store is
    // written.
    QDir().mkpath(QFileInfo(RegistryStorePath()).absolutePath());
    ASSERT_TRUE(WriteTextFileAtomically(RegistryStorePath(),
                                        QStringLiteral("stray=line\nno equals sign\n[]\nlost=1\n[K]\r\ngood=yes\r\n")));
    // The CR of each CRLF must not end up in the value.
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("K"), QStringLiteral("good")), QStringLiteral("yes"));
    // The stray line before any section does not count as a value of the empty key.
    EXPECT_EQ(ReadRegistryValue(QString(), QStringLiteral("stray")), QString());
}

// Programs that change the store at the same time (two -regtoolbar runs) keep each other's values:
// each reads, changes and writes back the store while no other does.
TEST_F(Registry, ChangesMadeAtTheSameTimeAreAllKept)
{
    // 8 writers with 15 values each give 120 values, and each writer uses its own key.
    constexpr int Writers = 8;
    constexpr int ValuesEach = 15;
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w)
        writers.emplace_back([w] {
            for (int v = 0; v < ValuesEach; ++v)
                WriteRegistryString(QStringLiteral("Software\\Race\\W%1").arg(w), QStringLiteral("v%1").arg(v),
                                    QString::number(v));
        });
    for (std::thread &t : writers)
        t.join();
    int kept = 0;
    for (int w = 0; w < Writers; ++w)
        for (int v = 0; v < ValuesEach; ++v)
            kept += ReadRegistryValue(QStringLiteral("Software\\Race\\W%1").arg(w), QStringLiteral("v%1").arg(v)) ==
                    QString::number(v);
    EXPECT_EQ(kept, Writers * ValuesEach);
}
} // namespace
