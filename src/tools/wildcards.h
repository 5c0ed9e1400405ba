#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The wildcard generator's rules: an address with a run of asterisks where the number goes, a
// range and the zero filling give a ";"-separated list of numbered addresses.

// The placeholder: the longest run of asterisks in address, at most five; empty without one.
QString WildcardPlaceholder(const QString &address);

// The addresses for every number from from to to (both included), each with the placeholder's
// first occurrence replaced by the number, filled up with leading zeros to the placeholder's
// length when zeroFill is set; joined by ";" and every space removed. The address itself when it
// has no placeholder; empty when from is greater than to.
QString GenerateWildcards(const QString &address, qint64 from, qint64 to, bool zeroFill);

// The most numbers one list may hold: a larger range would build millions of addresses.
inline constexpr qint64 MaxWildcardRange = 100000;

// The longest list the generator gives: the main window's address box shows and stores a longer
// one only slowly.
inline constexpr qsizetype MaxWildcardListLength = 256 * 1024;
// The length of the list GenerateWildcards gives, found without building it.
qint64 WildcardListLength(const QString &address, qint64 from, qint64 to, bool zeroFill);

// A range box after a change of its text: every "." removed, and an empty box "0". Nothing when
// the text is refused (anything but digits), so that the box gets its last accepted text back.
std::optional<QString> AcceptedRangeText(QString text);
// True when the range from the two boxes' texts holds more numbers than MaxWildcardRange.
bool WildcardRangeTooLarge(const QString &from, const QString &to);
// The number a range box's accepted text stands for (an empty box for 0); nothing for digits too
// many for a number.
std::optional<qint64> RangeNumber(const QString &text);
