/*
 * Tests loading language texts from .vtlng files in the application directory's vtlng folder. The
 * fixture points the program at a temporary directory. TearDown restores the previous directory,
 * removes the Language setting and reloads, so later tests do not inherit these texts. With no
 * Language saved, the tests expect the file "Deutsch" to load. Lines split at CRLF become texts
 * numbered from one, and bytes are decoded as Windows-1252.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/appdir.h"
#include "core/langtext.h"
#include "core/settingkeys.h"

namespace {
// Points the program at a private application directory with the given language files.
class LanguageFiles : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString previousAppDir;
    void SetUp() override
    {
        // Saved so that TearDown can point the program back at the real language files.
        previousAppDir = ApplicationDirectory();
        QDir().mkpath(dir.path() + QStringLiteral("/vtlng"));
        SetApplicationDirectory(dir.path());
    }
    void TearDown() override
    {
        SetApplicationDirectory(previousAppDir);
        Key::Language.remove();
        LoadLanguageFile();
    }
    void write(const QString &name, const QByteArray &bytes, const QString &extension = QStringLiteral(".vtlng"))
    {
        QFile f(dir.path() + QStringLiteral("/vtlng/") + name + extension);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(LanguageFiles, LinesBecomeTextsCountedFromOne)
{
    // Four texts: the empty third line still counts, and the last one needs no trailing CRLF.
    write(QStringLiteral("Deutsch"), "eins\r\nzwei\r\n\r\nvier NEWLINE");
    ASSERT_TRUE(LoadLanguageFile());
    EXPECT_EQ(LangTextCount(), 4);
    EXPECT_EQ(LangText(1), QStringLiteral("eins"));
    EXPECT_EQ(LangText(3), QString());
    EXPECT_EQ(LangText(4), QStringLiteral("vier NEWLINE"));
    // WithNewlines turns the token NEWLINE into CRLF, so "vier NEWLINE" becomes "vier \r\n".
    EXPECT_EQ(WithNewlines(LangText(4)), QStringLiteral("vier \r\n"));
    EXPECT_EQ(LangText(5), QString());
    // Past the count, LangText gives the empty text, while RequireLangText throws LanguageError.
    EXPECT_THROW(RequireLangText(5), LanguageError);
}

TEST_F(LanguageFiles, WindowsBytesAreReadAsWindows1252)
{
    // Single bytes above 127 are read by the Windows-1252 table; 0x80 must come out as the euro
    // sign.
    write(QStringLiteral("Deutsch"), "H\xf6he:\r\nGr\xfc\xdf""e \x80\r\n");
    ASSERT_TRUE(LoadLanguageFile());
    EXPECT_EQ(LangText(1), QStringLiteral("H\u00f6he:"));
    EXPECT_EQ(LangText(2), QStringLiteral("Gr\u00fc\u00dfe \u20ac"));
}

TEST_F(LanguageFiles, AnEmptyFileKeepsThePreviousTextsAndAMissingOneFails)
{
    write(QStringLiteral("Deutsch"), "eins\r\n");
    write(QStringLiteral("Leer"), "");
    ASSERT_TRUE(LoadLanguageFile());
    Key::Language.save(QStringLiteral("Leer"));
    // The empty file loads successfully but replaces nothing, so text 1 is still "eins"; a file
    // that does not exist makes the load return false.
    EXPECT_TRUE(LoadLanguageFile());
    EXPECT_EQ(LangText(1), QStringLiteral("eins"));
    Key::Language.save(QStringLiteral("Klingonisch"));
    EXPECT_FALSE(LoadLanguageFile());
}

TEST_F(LanguageFiles, LanguagesAreListedByFileName)
{
    write(QStringLiteral("English"), "a");
    write(QStringLiteral("Deutsch"), "a");
    write(QStringLiteral("Fran\u00e7ais"), "a");
    EXPECT_EQ(AvailableLanguages(),
              (QStringList{QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Fran\u00e7ais")}));
}

TEST_F(LanguageFiles, AFileListedWithAnUpperCaseExtensionIsTheOneThatOpens)
{
    write(QStringLiteral("Deutsch"), "eins\r\n");
    // Written with an upper-case extension; it must still be listed by its base name and opened.
    write(QStringLiteral("Foo"), "foo one\r\n", QStringLiteral(".VTLNG"));
    ASSERT_EQ(AvailableLanguages(), (QStringList{QStringLiteral("Deutsch"), QStringLiteral("Foo")}));
    Key::Language.save(QStringLiteral("Foo"));
    ASSERT_TRUE(LoadLanguageFile());
    EXPECT_EQ(LangText(1), QStringLiteral("foo one"));
    // The name itself is compared exactly.
    Key::Language.save(QStringLiteral("foo"));
    EXPECT_FALSE(LoadLanguageFile());
}
} // namespace
