/*
 * Checks the attribute readers of the scan code, each of which takes the text after a tag's
 * opening and returns one attribute value or nothing, and BaseAddress, which takes a whole page
 * and returns its base address or an empty string. expectValues runs one reader over a table of
 * Case rows and traces each piece, so a failure names its input. The tables fix which spellings
 * each reader accepts, the order in which they are tried, and which malformed values give no
 * result.
 */
#include <gtest/gtest.h>

#include "support/qtprinters.h"

#include "scan/attributes.h"

namespace {
// Used by every table so the rows can stay plain C strings, where a null pointer can mark that no
// value is expected.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using Reader = std::optional<QString> (*)(QStringView);

// One row for expectValues: a piece of tag text and what the reader must return for it.
struct Case {
    const char *piece; // the text after the tag opening
    const char *value; // nullptr: no value
};

// A null value in a row demands an empty optional, not an empty string, so a reader that returned
// "" there would fail.
void expectValues(Reader read, std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        // All rows share one test, so the trace is what tells failures apart.
        SCOPED_TRACE(c.piece);
        const std::optional<QString> value = read(s(c.piece));
        if (c.value)
            EXPECT_EQ(value, s(c.value));
        else
            EXPECT_FALSE(value.has_value());
    }
}

// Quoted, backslash-escaped, spaced and unquoted forms all give the bare value. An unquoted value
// ends at a space, at '>' or at the end of the text, but a newline stays in it, as the "b.gif\n"
// row shows. In the alt row, the double-quoted spelling is found at the real src even though src=x
// inside alt would match the unquoted form. In the data-src row, src=" first appears inside
// data-src=", so the lazy address wins.
TEST(Attributes, PictureSourceSpellingsInTheirOrder)
{
    expectValues(PictureSrcValue, {
                                      {" src=\"a.jpg\" width=1>", "a.jpg"},
                                      {" SRC='/pics/a.jpg' WIDTH=120 HEIGHT=90>", "/pics/a.jpg"},
                                      {" src=\\\"a.jpg\\\">", "a.jpg"},
                                      {" src = \"a b.jpg\">", "a b.jpg"},
                                      {" src = 'a.jpg'>", "a.jpg"},
                                      {" src = a.jpg>", "a.jpg"},
                                      {" src=b.gif>", "b.gif"},
                                      {" src=b.gif alt=x>", "b.gif"},
                                      {" src=b.gif", "b.gif"},
                                      {" src=b.gif\n>", "b.gif\n"},
                                      // The first spelling in the table wins, wherever it stands.
                                      {" alt='src=x' src=\"a.jpg\">", "a.jpg"},
                                      {" data-src=\"lazy.jpg\" src=\"a.jpg\">", "lazy.jpg"},
                                      // A missing closing quote gives nothing; no later spelling is tried.
                                      {" src=\"a.jpg>", nullptr},
                                      {" alt=x>", nullptr},
                                  });
}

// FrameSrcValue has no escaped spelling, so src=\"a.htm\" is read as an unquoted value up to '>'
// and keeps its backslashes and quotes. A frameset tag without src gives nothing.
TEST(Attributes, FrameSourcesKnowNoEscapedQuote)
{
    expectValues(FrameSrcValue, {
                                    {" src=\"main.htm\">", "main.htm"},
                                    {" name=x src='left.htm'>", "left.htm"},
                                    {" src = 'a.htm'>", "a.htm"},
                                    {" src=\\\"a.htm\\\">", "\\\"a.htm\\\""},
                                    {"set rows=*>", nullptr},
                                });
}

// Links are read with the same spellings as picture sources. The attribute name may be in any
// case, the value keeps its case, and an unclosed single quote gives nothing.
TEST(Attributes, HrefSpellingsInTheirOrder)
{
    expectValues(HrefValue, {
                                {" href=\"gallery.html\">x</a>", "gallery.html"},
                                {" HREF='photo.JPG'>", "photo.JPG"},
                                {" href=\\\"a.htm\\\">", "a.htm"},
                                {" href = \"a.htm\">", "a.htm"},
                                {" href = 'a.htm'>", "a.htm"},
                                {" href = a.htm>", "a.htm"},
                                {" href=sub>", "sub"},
                                {" href=sub title=x>", "sub"},
                                {" name=top>", nullptr},
                                {" href='a.htm>", nullptr},
                            });
}

// With spaces around the equals sign only quoted values are read, so " height = 9" gives nothing.
// The unspaced, unquoted form is taken up to the next space or '>' and keeps units such as "%".
TEST(Attributes, HeightAndWidthSpellings)
{
    expectValues(HeightValue, {
                                  {" src='pic.jpg' height='50'>", "50"},
                                  {" height=\"90\" width=\"120\">", "90"},
                                  {" height = \"7\">", "7"},
                                  {" height = '8'>", "8"},
                                  {" HEIGHT=90>", "90"},
                                  {" height=100%>", "100%"},
                                  {" height = 9>", nullptr},
                              });
    expectValues(WidthValue, {
                                 {" src='pic.jpg' width = '40'>", "40"},
                                 {" WIDTH=120 HEIGHT=90>", "120"},
                                 {" width=\"50px\">", "50px"},
                             });
}

// A double-quoted base href is taken wherever it stands, even after a single-quoted one; otherwise
// the single-quoted one is used. An unquoted or unclosed value gives an empty string, as a page
// without a base tag does.
TEST(Attributes, TheBaseAddressPrefersDoubleQuotes)
{
    struct BaseCase {
        const char *page;
        const char *base;
    };
    const BaseCase cases[] = {
        {"<head><base href='http://cdn.xy/img/'></head><img src='a.png'>", "http://cdn.xy/img/"},
        {"<BASE HREF=\"http://a.xy/\">", "http://a.xy/"},
        {"<base href='http://b.xy/'><base href=\"http://a.xy/\">", "http://a.xy/"},
        {"<body>...<base href=\"http://late.xy/\">", "http://late.xy/"},
        {"<base href=http://a.xy/>", ""},
        {"<base href=\"http://a.xy/>", ""},
        {"<p>no base</p>", ""},
    };
    for (const BaseCase &c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(BaseAddress(s(c.page)), s(c.base));
    }
}
} // namespace
