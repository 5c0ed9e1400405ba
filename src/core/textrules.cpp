#include "core/textrules.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

QString TrimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

std::optional<double> ReadNumber(const QString &text)
{
    bool ok = false;
    const double value = TrimSpaces(text).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString RoundedNumberText(double value)
{
    // nearbyint rounds a tie to the even neighbour in the default rounding mode.
    double rounded = std::nearbyint(value * 100.0) / 100.0;
    if (rounded == 0.0)
        rounded = 0.0; // no "-0"
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(rounded, 'f', 2);
    const QString point = locale.decimalPoint();
    const QString zero = locale.zeroDigit();
    if (!text.contains(point))
        return text;
    while (text.endsWith(zero))
        text.chop(zero.size());
    if (text.endsWith(point))
        text.chop(point.size());
    return text;
}

QString KeepWordCharacters(const QString &text, QStringView extra)
{
    QString kept;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u' ' ||
            u == u'\u00e4' || u == u'\u00f6' || u == u'\u00fc' || extra.contains(c))
            kept.append(c);
    }
    return kept;
}

namespace {
char16_t foldedCase(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

// Every character whose case folding is the ASCII character folded: itself, its other case, and
// the few beyond ASCII that fold to it ("ſ" to "s", the Kelvin sign to "k").
const std::vector<char16_t> &foldingTo(char16_t folded)
{
    static const auto table = [] {
        std::array<std::vector<char16_t>, 0x80> t;
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            if (const char16_t f = foldedCase(char16_t(c)); f < 0x80)
                t[f].push_back(char16_t(c));
        return t;
    }();
    return table[folded];
}
} // namespace

// Each character that may start a match is looked for with Qt's vectorised search for one
// character; only where one stands is the rest compared.
qsizetype IndexOfAnyCase(QStringView text, QLatin1StringView needle, qsizetype from)
{
    const qsizetype n = needle.size();
    if (n == 0)
        return from <= text.size() ? from : -1;
    const qsizetype last = text.size() - n;
    if (from > last)
        return -1;
    const std::vector<char16_t> &firsts = foldingTo(foldedCase(char16_t(uchar(needle.data()[0]))));
    // The next place of each first character at or after the place looked at.
    std::array<qsizetype, 4> next{};
    const std::size_t kinds = std::min(firsts.size(), next.size());
    for (std::size_t k = 0; k < kinds; ++k)
        next[k] = text.indexOf(QChar(firsts[k]), from);
    const char16_t *t = text.utf16();
    for (;;) {
        qsizetype at = -1;
        for (std::size_t k = 0; k < kinds; ++k)
            if (next[k] >= 0 && (at < 0 || next[k] < at))
                at = next[k];
        if (at < 0 || at > last)
            return -1;
        qsizetype k = 1;
        while (k < n && foldedCase(t[at + k]) == foldedCase(char16_t(uchar(needle.data()[k]))))
            ++k;
        if (k == n)
            return at;
        for (std::size_t j = 0; j < kinds; ++j)
            if (next[j] == at)
                next[j] = text.indexOf(QChar(firsts[j]), at + 1);
    }
}
