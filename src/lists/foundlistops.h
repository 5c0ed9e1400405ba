#pragma once

#include <QString>
#include <QtGlobal>

class Engine;

// Operations on the found list that several subsystems share.

// Removes row index with its record, or every selected row for -1, and resets the file-info display.
void RemoveListRows(Engine &engine, int index);
// Recomputes SelectedBytesTotal: the sizes of the selected rows that are numbers.
void SumSelectedSizes(Engine &engine);
// Empties the found list (the "Liste leeren" button).
void ClearFoundList(Engine &engine);

// A row's Size as a number of bytes: digits with optional blanks, a fraction rounded to the even
// number. ok is false for anything else (a response header, an empty text).
qint64 SizeToBytes(const QString &size, bool *ok = nullptr);
