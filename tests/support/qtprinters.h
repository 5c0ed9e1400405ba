#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Failures show texts as texts. Include this in every file of a test program that compares texts:
// a file without it would give the program a second, byte-wise printer.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}
