/*
 * Checks the settings layer: keys with built-in defaults, read through value() and written through
 * save(); the GetSetting, SaveSetting and DeleteSetting calls that address a store by application
 * name and section; the conversion of stored text to numbers; and the INI format used both for the
 * program's store and for any file named by path in INI mode. Each SettingsTest deletes the
 * "Settings" and "IEReg" sections of the App store first, so every key starts at its default.
 * Failed deletes and writes raise SettingsError.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/settingsformat.h"

namespace {
// The store the Key objects use: a value saved through Key::Mode is read back through GetSetting
// under this name.
const QString App = QStringLiteral("Vantrel2");

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument true ignores a missing section, so the first run on an empty store
        // does not throw; with false the same call raises SettingsError.
        DeleteSetting(App, QStringLiteral("Settings"), {}, false, true);
        // IEReg is cleared as well because the UsedGUID keys live there, outside "Settings", and
        // survive deleting that section.
        DeleteSetting(App, QStringLiteral("IEReg"), {}, false, true);
    }
};

TEST_F(SettingsTest, EveryKeyReadsItsDefaultWhenMissing)
{
    // The key is held by reference, so the SupportedFormats entries, which come back as pointers,
    // are dereferenced when the table is built.
    const struct {
        const SettingKey &key;
        QString expected;
    } cases[] = {
        {Key::BG, QStringLiteral("0")},          {Key::Mode, QStringLiteral("Easy")},
        {Key::Language, QStringLiteral("Deutsch")}, {Key::chkClearList, QStringLiteral("1")},
        {Key::scrLevel, QStringLiteral("-2")},   {Key::RunWizard, QStringLiteral("1")},
        {Key::Notify, QStringLiteral("1")},      {Key::SameName, QStringLiteral("1")},
        {Key::ResetBar, QStringLiteral("1")},    {Key::WildcardTo, QStringLiteral("9")},
        {Key::UsedGUID_ToolBar, QStringLiteral("anykey")},
        {*Key::SupportedFormats(0), QStringLiteral("|bmp|jpg|jpeg|png|gif|lwf|tif")},
        {*Key::SupportedFormats(4), QStringLiteral("|exe|com|zip|rar|gz")},
        {Key::OutputDir, QDir::homePath() + QStringLiteral("/Downloads/Vantrel")},
        {Key::URL, LangText(83)},
    };
    // A key read while its section is absent gives its default; OutputDir's default is built from
    // the home directory and URL's from language text 83.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.key);
        EXPECT_EQ(c.key.value(), c.expected);
    }
    // Indexes 0 and 4 give keys but 6 gives nullptr, so a caller walking the formats must check
    // the pointer before using it.
    EXPECT_EQ(Key::SupportedFormats(6), nullptr);
}

// save() writes to disk at once: the store file exists and GetSetting sees the value with no
// explicit flush.
TEST_F(SettingsTest, StoreWritesAtOnceAndDeletesSectionsWithSubsections)
{
    Key::Mode.save(QStringLiteral("Advanced"));
    Key::Logfile.save(1);
    Key::UsedGUID_MenuBar.save(QStringLiteral("{X}"));
    EXPECT_EQ(GetSetting(App, QStringLiteral("Settings"), QStringLiteral("Mode")), QStringLiteral("Advanced"));
    // A backslash in the section argument names a subsection, so Logfile is stored under
    // "Settings\Tools".
    EXPECT_EQ(GetSetting(App, QStringLiteral("Settings\\Tools"), QStringLiteral("Logfile")), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(SettingsStorePath(App)));

    // Deleting "Settings" also removes "Settings\Tools": Mode and Logfile fall back to "Easy" and
    // "0", while UsedGUID_MenuBar in IEReg keeps "{X}".
    DeleteSetting(App, QStringLiteral("Settings"), {}, false, false);
    EXPECT_EQ(Key::Mode.value(), QStringLiteral("Easy"));
    EXPECT_EQ(Key::Logfile.value(), QStringLiteral("0"));
    EXPECT_EQ(Key::UsedGUID_MenuBar.value(), QStringLiteral("{X}"));
}

// SetUp has already removed "Settings", so deleting it, or a key inside it, throws unless the last
// argument asks to ignore absence.
TEST_F(SettingsTest, DeletingWhatDoesNotExistRaisesUnlessIgnored)
{
    EXPECT_THROW(DeleteSetting(App, QStringLiteral("Settings"), {}, false, false), SettingsError);
    EXPECT_NO_THROW(DeleteSetting(App, QStringLiteral("Settings"), {}, false, true));
    EXPECT_THROW(DeleteSetting(App, QStringLiteral("Settings"), QStringLiteral("Nope"), false, false), SettingsError);
}

// Surrounding spaces are allowed, and a fraction is rounded with ties going to the even integer:
// 2.5 gives 2 and 3.5 gives 4. Words and empty text give 0 with ok false.
TEST_F(SettingsTest, NumbersAreReadAsThePlatformConvertsThem)
{
    const struct {
        const char *text;
        bool ok;
        int value;
    } cases[] = {{"-10", true, -10}, {" 3 ", true, 3}, {"2.5", true, 2}, {"3.5", true, 4}, {"abc", false, 0},
                 {"", false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        EXPECT_EQ(SettingTextToInt(QString::fromLatin1(c.text), &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

// With nothing stored the count is 4. A stored value is parsed as SettingTextToInt does (" 6 "
// gives 6, "2.5" gives 2) and clamped to 1..16 ("-3" gives 1, "100" gives 16). Text that yields no
// number, such as "4x" or "1e99", gives the default 4.
TEST_F(SettingsTest, ConnectionsPerServerStayWithinOneToSixteen)
{
    EXPECT_EQ(ConnectionsPerServer(), 4);
    const struct {
        const char *stored;
        int connections;
    } cases[] = {{"1", 1},   {"8", 8},  {"16", 16}, {" 6 ", 6}, {"2.5", 2}, {"0", 1},   {"-3", 1},
                 {"17", 16}, {"100", 16}, {"abc", 4}, {"", 4},     {"4x", 4},  {"1e99", 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        Key::Connections.save(QString::fromLatin1(c.stored));
        EXPECT_EQ(ConnectionsPerServer(), c.connections);
    }
    // remove() drops the stored value so the last case's "1e99" does not stay in the store.
    Key::Connections.remove();
}

// Values with the characters a plain INI reader takes specially, and the escapes of the format.
const QString TrickyValues[] = {
    QStringLiteral("thumb, small"),
    QStringLiteral("a;b"),
    QStringLiteral("x=y"),
    QStringLiteral("#hash"),
    QStringLiteral(" lead "),
    QStringLiteral("C:\\dir"),
    QStringLiteral("\"q\""),
    QStringLiteral("@x"),
    QStringLiteral("line\nbreak\ttab"),
    QStringLiteral("Bilder für Jörg ß"),
    QStringLiteral("esc\x1b[0m"),
    QString(),
};

// A file written by hand as plain INI: commas and semicolons stay literal, surrounding quotes are
// stripped, a doubled backslash reads as one, "@@" reads as "@", spaces around keys and values are
// trimmed, and "Tools\Logfile" inside [Settings] is found as section "Settings\Tools".
TEST(SettingsFormat, ValuesWrittenByHandOrByOlderProgramsReadAsTheTextTheyAre)
{
    const QString app = QStringLiteral("HandEdited");
    // The store's directory may not exist before the first save, so it is created here.
    QDir().mkpath(QFileInfo(SettingsStorePath(app)).absolutePath());
    QFile file(SettingsStorePath(app));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("; a comment line\n[Settings]\nFilterKeywords=thumb, small\nURL=http://a.xy/;http://b.xy/\n"
               "Quoted=\"x, y\"\nEscaped=C:\\\\dir\nAt=@@x\nSpaced =  two words  \nTools\\Logfile=1\n"
               "[IEReg]\nUsedGUID_MenuBar={A;B}\n");
    file.close();
    const struct {
        const char *section;
        const char *key;
        const char *value;
    } cases[] = {
        {"Settings", "FilterKeywords", "thumb, small"},
        {"Settings", "URL", "http://a.xy/;http://b.xy/"},
        {"Settings", "Quoted", "x, y"},
        {"Settings", "Escaped", "C:\\dir"},
        {"Settings", "At", "@x"},
        {"Settings", "Spaced", "two words"},
        {"Settings\\Tools", "Logfile", "1"},
        {"IEReg", "UsedGUID_MenuBar", "{A;B}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetSetting(app, QLatin1String(c.section), QLatin1String(c.key), QStringLiteral("<none>")),
                  QString::fromUtf8(c.value));
    }
}

// Each tricky value, including a null string, must survive SaveSetting followed by a separate
// QSettings reading the same file with SettingsIniFormat. That reader addresses the value as a
// "Settings/K<i>" group path.
TEST(SettingsFormat, EveryValueComesBackAsItWasSaved)
{
    const QString app = QStringLiteral("RoundTrip");
    for (int i = 0; i < int(std::size(TrickyValues)); ++i)
        SaveSetting(app, QStringLiteral("Settings"), QStringLiteral("K%1").arg(i), TrickyValues[i]);
    // A fresh reader of the file, as the next start of the program.
    QSettings reread(SettingsStorePath(app), SettingsIniFormat());
    for (int i = 0; i < int(std::size(TrickyValues)); ++i) {
        SCOPED_TRACE(TrickyValues[i].toStdString());
        EXPECT_EQ(reread.value(QStringLiteral("Settings/K%1").arg(i)).toString(), TrickyValues[i]);
    }
}

// A file written by Qt's standard IniFormat must give the same values when read through
// SettingsIniFormat, so a store written under the standard format still reads correctly.
TEST(SettingsFormat, FilesOfQtsOwnIniFormatReadTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.ini"));
    {
        // The inner block ends old's life, and QSettings writes its pending changes when
        // destroyed, so the file is complete before store opens it.
        QSettings old(path, QSettings::IniFormat);
        for (int i = 0; i < int(std::size(TrickyValues)); ++i)
            old.setValue(QStringLiteral("Settings/Tools/K%1").arg(i), TrickyValues[i]);
    }
    QSettings store(path, SettingsIniFormat());
    for (int i = 0; i < int(std::size(TrickyValues)); ++i) {
        SCOPED_TRACE(TrickyValues[i].toStdString());
        EXPECT_EQ(store.value(QStringLiteral("Settings/Tools/K%1").arg(i)).toString(), TrickyValues[i]);
    }
}

// INI-mode tests: the first argument of the settings calls is a file path inside a temporary
// directory that is removed with the fixture.
class IniModeTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/fav.url"); }
    // ASSERT_TRUE inside this void helper returns only from the helper, so a failed open leaves
    // the calling test running without a file.
    void writeFile(const QByteArray &bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// The final true selects INI mode. Section and key names match regardless of case, and URL in the
// earlier [Other] section does not interfere. A key that is present but empty gives an empty
// string rather than the default, while a missing key gives the default.
TEST_F(IniModeTest, ReadsSectionsAndKeysWithoutRegardToCase)
{
    writeFile("[Other]\r\nURL=no\r\n[InternetShortcut]\r\nurl=http://a.xy/\r\nEmpty=\r\n");
    EXPECT_EQ(GetSetting(path(), QStringLiteral("internetshortcut"), QStringLiteral("URL"), {}, true),
              QStringLiteral("http://a.xy/"));
    EXPECT_EQ(GetSetting(path(), QStringLiteral("InternetShortcut"), QStringLiteral("Empty"), QStringLiteral("d"), true),
              QString());
    EXPECT_EQ(GetSetting(path(), QStringLiteral("InternetShortcut"), QStringLiteral("Missing"), QStringLiteral("d"), true),
              QStringLiteral("d"));
}

// A key or path made only of spaces returns the default, and the file is never created.
TEST_F(IniModeTest, BlankArgumentsGiveTheDefaultWithoutReading)
{
    EXPECT_EQ(GetSetting(path(), QStringLiteral("S"), QStringLiteral("   "), QStringLiteral("d"), true), QStringLiteral("d"));
    EXPECT_EQ(GetSetting(QStringLiteral(" "), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d"), true),
              QStringLiteral("d"));
    EXPECT_FALSE(QFile::exists(path()));
}

// A 1500-character value comes back as its first 1023 characters.
TEST_F(IniModeTest, LongValuesComeBackCutToTheBuffer)
{
    writeFile("[S]\r\nK=" + QByteArray(1500, 'x') + "\r\n");
    EXPECT_EQ(GetSetting(path(), QStringLiteral("S"), QStringLiteral("K"), {}, true).size(), 1023);
}

// Keys match regardless of case on write too, so saving "s"/"a" overwrites "S"/"A". An empty key
// deletes the whole section, and an empty section deletes the file. A second file delete with
// false raises SettingsError because the file is already gone.
TEST_F(IniModeTest, WritesAndDeletesKeysSectionsAndTheFile)
{
    SaveSetting(path(), QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1"), true);
    SaveSetting(path(), QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("2"), true);
    SaveSetting(path(), QStringLiteral("s"), QStringLiteral("a"), QStringLiteral("3"), true);
    EXPECT_EQ(GetSetting(path(), QStringLiteral("S"), QStringLiteral("A"), {}, true), QStringLiteral("3"));
    DeleteSetting(path(), QStringLiteral("S"), QStringLiteral("A"), true);
    EXPECT_EQ(GetSetting(path(), QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("d"), true), QStringLiteral("d"));
    EXPECT_EQ(GetSetting(path(), QStringLiteral("S"), QStringLiteral("B"), {}, true), QStringLiteral("2"));
    DeleteSetting(path(), QStringLiteral("S"), {}, true);
    EXPECT_EQ(GetSetting(path(), QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("d"), true), QStringLiteral("d"));
    DeleteSetting(path(), {}, {}, true);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_THROW(DeleteSetting(path(), {}, {}, true, false), SettingsError);
}

// FAIL() is reached only when SaveSetting returns normally, so a write into a directory that does
// not exist must throw. The error carries the call's source and a description.
TEST_F(IniModeTest, AFailedWriteRaisesWithItsSource)
{
    try {
        SaveSetting(dir.path() + QStringLiteral("/missing/dir/x.ini"), QStringLiteral("S"), QStringLiteral("K"),
                    QStringLiteral("v"), true);
        FAIL() << "no error raised";
    } catch (const SettingsError &e) {
        EXPECT_EQ(e.source(), QStringLiteral("SaveSetting [INI-File]"));
        EXPECT_EQ(e.description(), QStringLiteral("System Error Code"));
    }
}
} // namespace
