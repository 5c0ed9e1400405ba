/*
 * Cuts attribute values out of raw text by matching fixed spellings rather than parsing tags. Each
 * public function hands its own spelling table to attributeValue, which takes the first spelling
 * present and lets valueEnd find where the value stops, by the kind of ending that spelling names.
 */
#include "scan/attributes.h"

#include <span>

#include "core/textrules.h"

namespace {
// How a value is closed: by the matching quote, by a backslash-escaped double quote, or, for an
// unquoted value, by the nearer of a space and a ">".
enum class ValueEnd { DoubleQuote, Apostrophe, EscapedQuote, SpaceOrTag };

struct Spelling {
    QLatin1String text;
    ValueEnd end;
};

using L = QLatin1String;

// Quoted spellings come before the bare "src=". If the bare one were tried first, it would also
// match 'src="a.gif"' and keep the quote in the value.
constexpr Spelling PictureSrc[] = {
    {L("src=\""), ValueEnd::DoubleQuote},    {L("src='"), ValueEnd::Apostrophe},
    {L("src=\\\""), ValueEnd::EscapedQuote}, {L("src = \""), ValueEnd::DoubleQuote},
    {L("src = '"), ValueEnd::Apostrophe},    {L("src = "), ValueEnd::SpaceOrTag},
    {L("src="), ValueEnd::SpaceOrTag},
};

constexpr Spelling FrameSrc[] = {
    {L("src=\""), ValueEnd::DoubleQuote}, {L("src='"), ValueEnd::Apostrophe},  {L("src = \""), ValueEnd::DoubleQuote},
    {L("src = '"), ValueEnd::Apostrophe}, {L("src = "), ValueEnd::SpaceOrTag}, {L("src="), ValueEnd::SpaceOrTag},
};

constexpr Spelling Href[] = {
    {L("href=\""), ValueEnd::DoubleQuote},    {L("href='"), ValueEnd::Apostrophe},
    {L("href=\\\""), ValueEnd::EscapedQuote}, {L("href = \""), ValueEnd::DoubleQuote},
    {L("href = '"), ValueEnd::Apostrophe},    {L("href = "), ValueEnd::SpaceOrTag},
    {L("href="), ValueEnd::SpaceOrTag},
};

constexpr Spelling Height[] = {
    {L("height=\""), ValueEnd::DoubleQuote},   {L("height='"), ValueEnd::Apostrophe},
    {L("height = \""), ValueEnd::DoubleQuote}, {L("height = '"), ValueEnd::Apostrophe},
    {L("height="), ValueEnd::SpaceOrTag},
};

constexpr Spelling Width[] = {
    {L("width=\""), ValueEnd::DoubleQuote},   {L("width='"), ValueEnd::Apostrophe},
    {L("width = \""), ValueEnd::DoubleQuote}, {L("width = '"), ValueEnd::Apostrophe},
    {L("width="), ValueEnd::SpaceOrTag},
};

// Index just past the value that starts at from; -1 when its closing quote is missing.
qsizetype valueEnd(QStringView piece, qsizetype from, ValueEnd end)
{
    switch (end) {
    case ValueEnd::DoubleQuote:
        return piece.indexOf(u'"', from);
    case ValueEnd::Apostrophe:
        return piece.indexOf(u'\'', from);
    case ValueEnd::EscapedQuote:
        return piece.indexOf(QLatin1String("\\\""), from);
    case ValueEnd::SpaceOrTag:
        break;
    }
    // For an unquoted value, 'src=a.gif>' has no space and a ">" at 9, so qMax picks 9 over -1;
    // with neither, the value runs to the end of the piece.
    const qsizetype space = piece.indexOf(u' ', from);
    const qsizetype tag = piece.indexOf(u'>', from);
    if (space < 0 && tag < 0)
        return piece.size();
    if (space < 0 || tag < 0)
        return qMax(space, tag);
    return qMin(space, tag);
}

std::optional<QString> attributeValue(QStringView piece, std::span<const Spelling> spellings)
{
    for (const Spelling &s : spellings) {
        const qsizetype at = IndexOfAnyCase(piece, s.text);
        if (at < 0)
            continue;
        const qsizetype start = at + s.text.size();
        const qsizetype end = valueEnd(piece, start, s.end);
        // A found spelling whose closing quote is missing ends the search; later spellings are not
        // tried.
        if (end < 0)
            return std::nullopt;
        // Example: in "img SRC='a.gif' alt=x" the spelling "src='" matches at 4 regardless of
        // case, start is 9, and the apostrophe at 14 gives "a.gif".
        return piece.mid(start, end - start).toString();
    }
    return std::nullopt;
}
} // namespace

std::optional<QString> PictureSrcValue(QStringView piece)
{
    return attributeValue(piece, PictureSrc);
}

std::optional<QString> FrameSrcValue(QStringView piece)
{
    return attributeValue(piece, FrameSrc);
}

std::optional<QString> HrefValue(QStringView piece)
{
    return attributeValue(piece, Href);
}

std::optional<QString> HeightValue(QStringView piece)
{
    return attributeValue(piece, Height);
}

std::optional<QString> WidthValue(QStringView piece)
{
    return attributeValue(piece, Width);
}

QString BaseAddress(const QString &pageText)
{
    static constexpr Spelling Base[] = {{L("base href=\""), ValueEnd::DoubleQuote},
                                        {L("base href='"), ValueEnd::Apostrophe}};
    return attributeValue(pageText, Base).value_or(QString());
}
