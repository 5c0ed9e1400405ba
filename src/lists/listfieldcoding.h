#pragma once

#include <QString>

// How a field of a download list is written into a line of the file and read back. A line break
// "\r\n" is written "vbCrLf", as lists have always had it. A character that would end the line or
// the field for every reader of the format (a lone "\r" or "\n", a "*"), a byte-order mark (at the
// start of the file it would be taken for the file's own) and half a surrogate pair standing alone
// (UTF-8 cannot carry it) are written "Chr(" + its code + ")", so that a reader knowing only
// "vbCrLf" still finds every row with its five fields. Where a field's own text would read as one
// of these forms, its first letter is written that way too: whatever a field holds comes back.

// The text written for a field.
QString EncodeListField(const QString &field);
// The field a text read from a file stands for.
QString DecodeListField(QStringView text);
// Whether text holds any coded form; most fields hold none and are taken as they are.
bool HoldsCodedForm(QStringView text);
