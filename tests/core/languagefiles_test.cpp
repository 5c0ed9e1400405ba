// Checks the language files that ship beside the program.
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include "core/appdir.h"
#include "engine/downloadnotice.h"

namespace {
// The number of lines in each shipped file; text numbers below run from 1 to this.
constexpr int TextCount = 269;
const QStringList Languages{QStringLiteral("Deutsch"), QStringLiteral("English")};

QByteArray shippedBytes(const QString &language)
{
    QFile file(ApplicationDirectory() + QLatin1String("/vtlng/") + language + QLatin1String(".vtlng"));
    // An unreadable file gives empty bytes, so the tests below fail on their counts rather than
    // stop.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text k of a shipped file is element k - 1; every line, the last one too, ends with "\r\n".
QStringList shippedTexts(const QString &language)
{
    QStringList lines = QString::fromUtf8(shippedBytes(language)).split(QStringLiteral("\r\n"));
    // Because the last line also ends in CRLF, split leaves one empty element at the end, which is
    // dropped: "a\r\nb\r\n" gives "a", "b", "" and then "a", "b".
    lines.removeLast();
    return lines;
}

// The placeholder tokens of a text, sorted, so that two texts can be compared token for token.
QStringList placeholders(const QString &text)
{
    // VAR_SERVER and VAR_PIC come before VAR[123]? in the alternation, so "VAR_PIC" is matched as
    // one token and not as VAR followed by other text; likewise VAR1 is matched whole, not as VAR.
    static const QRegularExpression token(
        QStringLiteral("VAR_SERVER|VAR_PIC|VAR[123]?|NEWLINE|SAVEDIR|USEDVERSION|ACTVERSION"));
    QStringList found;
    for (const QRegularExpressionMatch &m : token.globalMatch(text))
        found.append(m.captured());
    // Sorting makes the comparison ignore the order of tokens in a sentence, while repeated tokens
    // still have to match in number.
    found.sort();
    return found;
}

TEST(LanguageFile, ShippedFilesAreCompleteUtf8WithCrlfLines)
{
    for (const QString &language : Languages) {
        SCOPED_TRACE(language.toStdString());
        const QByteArray bytes = shippedBytes(language);
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The whole file is decoded at once; hasError reports any invalid UTF-8 sequence in it.
        utf8.decode(bytes);
        EXPECT_FALSE(utf8.hasError());
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count("\r\n"), TextCount);
        EXPECT_EQ(bytes.count('\n'), TextCount);
        // With CRLF, LF and CR all counted equal to TextCount, no bare CR or LF exists anywhere
        // and the file has exactly TextCount lines.
        EXPECT_EQ(bytes.count('\r'), TextCount);
    }
}

TEST(LanguageFile, EveryTranslationKeepsThePlaceholdersOfItsGermanText)
{
    const QStringList german = shippedTexts(QStringLiteral("Deutsch"));
    const QStringList english = shippedTexts(QStringLiteral("English"));
    ASSERT_EQ(german.size(), TextCount);
    ASSERT_EQ(english.size(), TextCount);
    for (int k = 1; k <= TextCount; ++k) {
        SCOPED_TRACE(k);
        // Text k is element k - 1 of each list; the English text must hold the same tokens as the
        // German one, with the same counts.
        EXPECT_EQ(placeholders(english.at(k - 1)), placeholders(german.at(k - 1)));
    }
    EXPECT_EQ(english.at(82), german.at(82));
    // Element 82 is text 83, a web address that must be the same in both languages.
    EXPECT_EQ(german.at(82), QStringLiteral("http://www.example.com/"));

    // Where the program puts a value into a text, the text must hold its placeholder.
    const struct {
        // A text number counted from one; it is looked up at element number - 1.
        int number;
        QStringList needed;
    } uses[] = {
        {106, {QStringLiteral("VAR")}},
        {114, {QStringLiteral("NEWLINE"), QStringLiteral("VAR")}},
        {127, {QStringLiteral("NEWLINE"), QStringLiteral("SAVEDIR")}},
        {128, {QStringLiteral("VAR")}},
        {130, {QStringLiteral("VAR")}},
        {143, {QStringLiteral("VAR1"), QStringLiteral("VAR2")}},
        {151, {QStringLiteral("VAR1"), QStringLiteral("VAR2"), QStringLiteral("VAR3")}},
        {152, {QStringLiteral("VAR1"), QStringLiteral("VAR2"), QStringLiteral("VAR3")}},
        {153, {QStringLiteral("VAR1"), QStringLiteral("VAR2")}},
        {165, {QStringLiteral("ACTVERSION"), QStringLiteral("USEDVERSION")}},
        {167, {QStringLiteral("ACTVERSION")}},
        {207, {QStringLiteral("VAR")}},
        {230, {QStringLiteral("VAR_PIC"), QStringLiteral("VAR_SERVER")}},
        {FailedDownloadsText, {QStringLiteral("NEWLINE"), QStringLiteral("SAVEDIR"), QStringLiteral("VAR")}},
    };
    for (const auto &use : uses) {
        SCOPED_TRACE(use.number);
        // Only the German texts are checked here; the first loop has already tied each English
        // text to them.
        const QStringList present = placeholders(german.at(use.number - 1));
        for (const QString &token : use.needed)
            EXPECT_TRUE(present.contains(token)) << token.toStdString();
    }
}

TEST(LanguageFile, GermanTextsRebuildTheWindowsInitialCaptions)
{
    const QStringList german = shippedTexts(QStringLiteral("Deutsch"));
    ASSERT_EQ(german.size(), TextCount);
    // One-based access; with() replaces every occurrence of the token in a copy of the text.
    const auto text = [&](int k) { return german.at(k - 1); };
    const auto with = [&](int k, const QString &token, const QString &value) {
        return QString(text(k)).replace(token, value);
    };
    // The count the windows show before any search.
    const QString zero = QStringLiteral("0");
    const struct {
        QString built;
        QString caption;
    } cases[] = {
        {text(7), QStringLiteral("Durchsuchen")},
        {text(13), QStringLiteral("Download")},
        {text(16), QStringLiteral("Nur auf dieser Ebene scannen")},
        {text(6) + QStringLiteral("Vantrel..."), QStringLiteral("&Info zu Vantrel...")},
        {zero + text(9) + QStringLiteral(" (0 MB)"), QStringLiteral("0 Bilddatei(en) gefunden (0 MB)")},
        {with(134, QStringLiteral("VAR2"), zero).replace(QStringLiteral("VAR1"), zero),
         QStringLiteral("0 von 0 Bilddatei(en) geladen")},
        {text(137) + text(140), QStringLiteral("KBytes: N/A")},
        {with(197, QStringLiteral("VAR"), zero), QStringLiteral("Es wurden bisher 0 Bilddatei(en) gefunden.")},
        {with(212, QStringLiteral("VAR"), QStringLiteral("zip")),
         QStringLiteral("Wenn Sie jetzt auf \"OK\" klicken, werden in Zukunft Dateien des Formats \"Datei.zip\" gesucht "
                        "und heruntergeladen.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.built, c.caption);
}

TEST(LanguageFile, SiteCategoriesAreDistinctInEveryLanguage)
{
    // The site exchange finds a category's number by its name, so two equal names would share one.
    for (const QString &language : Languages) {
        SCOPED_TRACE(language.toStdString());
        const QStringList texts = shippedTexts(language);
        ASSERT_EQ(texts.size(), TextCount);
        QSet<QString> names;
        // Texts 58 to 72 are the fifteen category names; a set of size 15 means they are pairwise
        // distinct.
        for (int k = 58; k <= 72; ++k) {
            EXPECT_FALSE(texts.at(k - 1).isEmpty()) << k;
            names.insert(texts.at(k - 1));
        }
        EXPECT_EQ(names.size(), 15);
    }
}
} // namespace
