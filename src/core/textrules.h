#pragma once

#include <QString>
#include <optional>

// Small text rules that several subsystems share.

// Keeps, in order, only blanks, ASCII letters, digits, the lower-case umlauts ä, ö, ü and the
// characters of extra; capital umlauts, "ß", punctuation and line breaks go.
QString KeepWordCharacters(const QString &text, QStringView extra = {});

// Removes leading and trailing spaces (only spaces: tabs and line breaks stay).
QString TrimSpaces(const QString &text);

// Reads a text as a number: surrounding spaces allowed, a decimal point, an exponent; no value for
// anything else ("50px", "100%", "").
std::optional<double> ReadNumber(const QString &text);

// value rounded to 2 decimals, a tie going to the even digit, written with the user's decimal
// separator, without group separators and without trailing zeros ("1,5", "0", "1234,57").
QString RoundedNumberText(double value);

// The first index at or after from (0 or more) where needle stands in text in any case, -1 when
// nowhere: the same answer as QStringView::indexOf(needle, from, Qt::CaseInsensitive), with its
// Unicode case folding ("ſ" for "s"), at a fraction of the cost on long texts. needle is ASCII.
qsizetype IndexOfAnyCase(QStringView text, QLatin1StringView needle, qsizetype from = 0);
