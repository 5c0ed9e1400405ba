#include "core/textrules.h"

#include <QLocale>
#include <cmath>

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
} // namespace

qsizetype IndexOfAnyCase(QStringView text, QLatin1StringView needle, qsizetype from)
{
    const qsizetype n = needle.size();
    if (n == 0)
        return from <= text.size() ? from : -1;
    const char16_t *t = text.utf16();
    const char16_t first = foldedCase(char16_t(uchar(needle.data()[0])));
    for (qsizetype i = from, last = text.size() - n; i <= last; ++i) {
        if (foldedCase(t[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && foldedCase(t[i + k]) == foldedCase(char16_t(uchar(needle.data()[k]))))
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}
