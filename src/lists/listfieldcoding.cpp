#include "lists/listfieldcoding.h"

namespace {
const QLatin1StringView LineBreak("\r\n");
const QLatin1StringView CodedLineBreak("vbCrLf");
const QLatin1StringView CodedCharStart("Chr(");

// The characters a "Chr(N)" form may stand for; the two letters that begin a coded form among them.
bool codable(char32_t code)
{
    return code == u'\r' || code == u'\n' || code == u'*' || code == 0xFEFF || code == u'C' || code == u'v' ||
           QChar::isSurrogate(code);
}

// The length of the "Chr(N)" form that text starts with, with the character it stands for; 0 when
// text starts with none. Only the form the writer makes counts: decimal, no sign, no leading zero.
qsizetype codedChar(QStringView text, char16_t *plain)
{
    if (!text.startsWith(CodedCharStart))
        return 0;
    const qsizetype close = text.mid(CodedCharStart.size(), 6).indexOf(u')');
    if (close < 1)
        return 0;
    const QStringView digits = text.sliced(CodedCharStart.size(), close);
    const uint code = digits.toUInt();
    if (!codable(code) || digits != QString::number(code))
        return 0;
    *plain = char16_t(code);
    return CodedCharStart.size() + close + 1;
}

bool startsCoded(QStringView text)
{
    char16_t plain;
    return text.startsWith(CodedLineBreak) || codedChar(text, &plain) > 0;
}

// Whether the character at the start of rest is written coded.
bool mustCode(QStringView rest)
{
    const char16_t c = rest.front().unicode();
    if (c == u'C' || c == u'v')
        return startsCoded(rest);
    return codable(c);
}
} // namespace

QString EncodeListField(const QString &field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QStringView rest = QStringView(field).sliced(i);
        if (rest.startsWith(LineBreak)) {
            out += CodedLineBreak;
            ++i;
        } else if (rest.size() > 1 && rest.at(0).isHighSurrogate() && rest.at(1).isLowSurrogate()) {
            out += rest.first(2);
            ++i;
        } else if (mustCode(rest)) {
            out += CodedCharStart;
            out += QString::number(rest.front().unicode());
            out += u')';
        } else {
            out += rest.front();
        }
    }
    return out;
}

QString DecodeListField(QStringView text)
{
    if (!HoldsCodedForm(text))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QStringView rest = text.sliced(i);
        char16_t plain;
        if (rest.startsWith(CodedLineBreak)) {
            out += LineBreak;
            i += CodedLineBreak.size();
        } else if (const qsizetype length = codedChar(rest, &plain)) {
            out += QChar(plain);
            i += length;
        } else {
            out += rest.front();
            ++i;
        }
    }
    return out;
}

bool HoldsCodedForm(QStringView text)
{
    return text.contains(CodedLineBreak) || text.contains(CodedCharStart);
}
