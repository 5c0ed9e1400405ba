#pragma once

#include <QString>
#include <QtGlobal>

class Engine;

// Sizes of the found list's rows, as numbers.

// Recomputes SelectedBytesTotal: the sizes of the selected rows that are numbers.
void SumSelectedSizes(Engine &engine);

// A row's Size as a number of bytes: digits with optional blanks, a fraction rounded to the even
// number. ok is false for anything else (a response header, an empty text).
qint64 SizeToBytes(const QString &size, bool *ok = nullptr);
