#include "lists/listfieldcoding.h"

#include <gtest/gtest.h>

#include "support/qtprinters.h"

using namespace Qt::StringLiterals;

namespace {
TEST(ListFieldCoding, FieldsAreWrittenSoThatTheLineKeepsItsFiveFields)
{
    const struct {
        QString field, written;
    } cases[] = {
        {u"http://h/a.jpg"_s, u"http://h/a.jpg"_s},
        {u"HTTP/1.1 200 OK\r\nServer: x\r\n"_s, u"HTTP/1.1 200 OKvbCrLfServer: xvbCrLf"_s},
        {u"a\nb\rc"_s, u"aChr(10)bChr(13)c"_s},
        {u"\n\r"_s, u"Chr(10)Chr(13)"_s},
        {u"http://h/x*y.jpg"_s, u"http://h/xChr(42)y.jpg"_s},
        {u"\uFEFFa"_s, u"Chr(65279)a"_s},
        // The field's own text that would read as a coded form.
        {u"vbCrLf"_s, u"Chr(118)bCrLf"_s},
        {u"Chr(42)"_s, u"Chr(67)hr(42)"_s},
        // Texts that read as no coded form stay as they are.
        {u"Chr(12) Chr(042) Chr(+42) Chr() vbCr vbLf Chr(1234567)"_s,
         u"Chr(12) Chr(042) Chr(+42) Chr() vbCr vbLf Chr(1234567)"_s},
        // A surrogate pair is one character; a half of one alone is coded.
        {u"\U0001F600"_s, u"\U0001F600"_s},
        {QString(QChar(0xD800)) + u'x', u"Chr(55296)x"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        EXPECT_EQ(EncodeListField(c.field), c.written);
        EXPECT_EQ(DecodeListField(c.written), c.field);
    }
}

// Every field made of the pieces that could confuse the coding, up to four of them, is written
// without line break, "*" or lone surrogate, and comes back as it was.
TEST(ListFieldCoding, EveryFieldComesBack)
{
    const QString pieces[] = {QString(),
                              u"\r"_s,
                              u"\n"_s,
                              u"*"_s,
                              u"C"_s,
                              u"v"_s,
                              u"b"_s,
                              u"Chr("_s,
                              u"hr("_s,
                              u"vbCrL"_s,
                              u"f"_s,
                              u"1"_s,
                              u"3)"_s,
                              u"42)"_s,
                              u")"_s,
                              u"\uFEFF"_s,
                              QString(QChar(0xD83D)),
                              QString(QChar(0xDE00))};
    const int n = int(std::size(pieces));
    for (int code = 0; code < n * n * n * n; ++code) {
        QString field;
        for (int k = code, i = 0; i < 4; k /= n, ++i)
            field += pieces[k % n];
        const QString written = EncodeListField(field);
        ASSERT_FALSE(written.contains(u'\r') || written.contains(u'\n') || written.contains(u'*'))
            << written.toStdString();
        ASSERT_EQ(QString::fromUtf8(written.toUtf8()), written);
        ASSERT_EQ(DecodeListField(written), field) << written.toStdString();
    }
}

TEST(ListFieldCoding, HandMadeTextsReadAsBefore)
{
    EXPECT_EQ(DecodeListField(u"avbCrLfb"), u"a\r\nb"_s);
    EXPECT_EQ(DecodeListField(u"http://h/Chr(5).jpg"), u"http://h/Chr(5).jpg"_s);
    EXPECT_FALSE(HoldsCodedForm(u"http://h/a.jpg"));
    EXPECT_TRUE(HoldsCodedForm(u"Chr(x"));
}
} // namespace
