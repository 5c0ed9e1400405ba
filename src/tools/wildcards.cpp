/*
 * Builds numbered address lists from an asterisk placeholder and checks what is typed into the
 * range boxes. WildcardListLength follows the same rules as GenerateWildcards, so the result
 * length can be checked against MaxWildcardListLength without building the list.
 * AcceptedRangeText, RangeNumber and WildcardRangeTooLarge turn the two boxes' texts into numbers
 * and a size check.
 */
#include "tools/wildcards.h"

#include <QStringList>
#include <algorithm>

namespace {
constexpr int LongestPlaceholder = 5;

bool allDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

QString WildcardPlaceholder(const QString &address)
{
    QString placeholder;
    // The last length found wins, which gives the longest run up to five: with seven asterisks the
    // placeholder is five long, and two asterisks remain after it.
    for (int length = 1; length <= LongestPlaceholder; ++length)
        if (address.contains(QString(length, u'*')))
            placeholder = QString(length, u'*');
    return placeholder;
}

QString GenerateWildcards(const QString &address, qint64 from, qint64 to, bool zeroFill)
{
    const QString placeholder = WildcardPlaceholder(address);
    if (placeholder.isEmpty())
        return address;
    const qsizetype at = address.indexOf(placeholder);
    const QString before = address.left(at);
    const QString after = address.mid(at + placeholder.size());
    // For example, "pic***.jpg" with 8 to 10, zero-filled, gives
    // "pic008.jpg;pic009.jpg;pic010.jpg".
    const int width = zeroFill ? int(placeholder.size()) : 0;
    QStringList items;
    for (qint64 n = from; n <= to; ++n)
        items.append(before + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) + after);
    QString list = items.join(u';');
    list.remove(u' ');
    return list;
}

qint64 WildcardListLength(const QString &address, qint64 from, qint64 to, bool zeroFill)
{
    const QString placeholder = WildcardPlaceholder(address);
    if (placeholder.isEmpty())
        return address.size();
    // Every item holds the address without its placeholder and its blanks, and the number.
    const qint64 fixed = address.size() - placeholder.size() - address.count(u' ');
    const qint64 width = zeroFill ? placeholder.size() : 0;
    qint64 length = 0;
    for (qint64 n = from; n <= to; ++n)
        length += fixed + std::max(width, qint64(QString::number(n).size())) + 1;
    // No ";" after the last item.
    return std::max<qint64>(length - 1, 0);
}

std::optional<QString> AcceptedRangeText(QString text)
{
    // "1.000" becomes "1000"; "" and "." become "0"; "12a" is refused.
    text.remove(u'.');
    if (!allDigits(text))
        return std::nullopt;
    return text.isEmpty() ? QStringLiteral("0") : text;
}

bool WildcardRangeTooLarge(const QString &from, const QString &to)
{
    const std::optional<qint64> first = RangeNumber(from);
    const std::optional<qint64> last = RangeNumber(to);
    // Digits too many for a number are a range too large for any list.
    return !first || !last || *last - *first + 1 > MaxWildcardRange;
}

std::optional<qint64> RangeNumber(const QString &text)
{
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}
