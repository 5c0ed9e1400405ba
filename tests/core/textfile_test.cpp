/*
 * Checks DecodeText, which chooses a text encoding from a byte-order mark at the start of the
 * bytes and otherwise reads UTF-8 or single-byte text, and TextLineReader, which reads a file in
 * blocks of a given byte size. The reader hands out one line per readLine call through a
 * QStringView, reports progress, and calls an onBlockRead hook after each block. The reference for
 * every line test is DecodeText of the whole file followed by SplitLines.
 */
#include "core/textfile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/qtprinters.h"

using namespace Qt::StringLiterals;

namespace {
// Lines end in "\r\n", and the umlaut and sharp s differ between UTF-8 and the single-byte form.
const QString TwoLines = u"Gr\u00fc\u00dfe\r\na;b\r\n"_s;

// The two lines "Grüße" and "a;b" in every form an editor may have saved them.
QList<std::pair<const char *, QByteArray>> encodedForms()
{
    // With WriteBom the encoder puts the encoding's mark before the text; without it, the bytes
    // carry no hint of their encoding.
    const auto encoded = [](QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encoder(encoding, mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
        return QByteArray(encoder.encode(TwoLines));
    };
    return {{"UTF-8", encoded(QStringConverter::Utf8, false)},
            {"UTF-8 with its mark", encoded(QStringConverter::Utf8, true)},
            {"UTF-16 LE with its mark", encoded(QStringConverter::Utf16LE, true)},
            {"UTF-16 BE with its mark", encoded(QStringConverter::Utf16BE, true)},
            {"UTF-32 LE with its mark", encoded(QStringConverter::Utf32LE, true)},
            {"Windows-1252", encoded(QStringConverter::Latin1, false)}};
}

TEST(TextFile, EveryEncodingAnEditorWritesDecodesToTheSameText)
{
    for (const auto &[name, bytes] : encodedForms()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DecodeText(bytes), TwoLines);
    }
}

TEST(TextFile, AMarkDecidesOnlyAtTheStart)
{
    // A mark is recognised only at the very start: a UTF-8 mark after "a" stays in the text as
    // U+FEFF, and the UTF-16 LE mark bytes after "a" decode as two single-byte characters.
    EXPECT_EQ(DecodeText("a\xef\xbb\xbf"), u"a\uFEFF"_s);
    EXPECT_EQ(DecodeText("a\xff\xfe"), u"a\u00ff\u00fe"_s);
    EXPECT_EQ(DecodeText(""), QString());
}

class TextLines : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + u"/text.txt"_s; }
    void write(const QByteArray &bytes)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Reads every line with the given block size and, once readLine reports the end, requires
    // progress to be exactly 1.0. Each view is turned into a QString because the list must hold
    // its own text.
    QStringList readLines(qint64 blockBytes)
    {
        TextLineReader reader(blockBytes);
        EXPECT_TRUE(reader.open(path()));
        QStringList lines;
        QStringView line;
        while (reader.readLine(&line))
            lines.append(line.toString());
        EXPECT_EQ(reader.progress(), 1.0);
        return lines;
    }
};

// Read in blocks of any size, a file gives the lines that reading it whole gives: a "\r\n" or a
// UTF-8 sequence cut by a block's end, a mark, a last line without its end.
TEST_F(TextLines, ReadInBlocksTheLinesAreThoseOfTheWholeFile)
{
    // Edge cases: an empty file, a lone "\r", mixed endings, multi-byte UTF-8 that a small block
    // cuts, a byte that is not valid UTF-8, and lines longer than most block sizes.
    QList<QByteArray> files{"",
                            "\r\n",
                            "a",
                            "a\r",
                            "a\r\n",
                            "a\n\nb",
                            "\r\r\n\n\r",
                            "x\r\ny\rz\n",
                            "\xc3\xa4\r\n\xe2\x82\xac\r\n\xf0\x9f\x98\x80\n",
                            "ok\n\xe4\r\n",
                            QByteArray(3000, 'l') + "\r\n" + QByteArray(5000, 'm')};
    for (const auto &form : encodedForms())
        files.append(form.second);
    for (const QByteArray &bytes : files) {
        write(bytes);
        const QStringList whole = SplitLines(DecodeText(bytes));
        // Block sizes run from 1 byte, which splits every sequence, to 1 << 20 = 1048576 bytes,
        // which takes each file in one block.
        for (qint64 block : {1, 2, 3, 5, 64, 1 << 20}) {
            SCOPED_TRACE(bytes.left(40).toStdString() + " in blocks of " + std::to_string(block));
            EXPECT_EQ(readLines(block), whole);
        }
    }
}

// 100 copies of a 5-byte line make 500 bytes, or 10 blocks of 50. The hook fires 20 times, so the
// file is read twice. The tenth call sees 0.5, meaning the first reading fills the first half of
// progress, and progress never goes back.
TEST_F(TextLines, TheHookRunsForEveryBlockOfBothReadingsAndProgressGrows)
{
    write(QByteArray("a*b\r\n").repeated(100));
    TextLineReader reader(50);
    QList<double> seen;
    reader.onBlockRead([&] { seen.append(reader.progress()); });
    ASSERT_TRUE(reader.open(path()));
    QStringView line;
    while (reader.readLine(&line)) {
    }
    ASSERT_EQ(seen.size(), 20);
    EXPECT_DOUBLE_EQ(seen.at(9), 0.5);
    EXPECT_DOUBLE_EQ(seen.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(TextLines, AMissingFileCannotBeOpened)
{
    // A reader built without a block size still reports a failed open as false.
    TextLineReader reader;
    EXPECT_FALSE(reader.open(dir.path() + u"/fehlt.txt"_s));
}
} // namespace
