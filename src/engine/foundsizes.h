#pragma once

#include <QString>
#include <QtGlobal>

class Engine;

// Sizes of the found list's rows, as numbers.

// Sets SelectedBytesTotal to the sizes of the selected rows that are numbers, which the found list
// keeps summed as rows come, go and change their selection.
void SumSelectedSizes(Engine &engine);

// A row's Size as a number of bytes: digits with optional blanks, a fraction rounded to the even
// number. ok is false for anything else (a response header, an empty text, a number beyond the
// 64-bit range).
qint64 SizeToBytes(const QString &size, bool *ok = nullptr);

// What a row's Size adds to a total: its bytes, 0 for a response header (a server that stated no
// size) or a text that is no number.
qint64 CountedBytes(const QString &size);

// total + bytes, held at the ends of the 64-bit range instead of wrapping round.
qint64 AddSaturated(qint64 total, qint64 bytes);
