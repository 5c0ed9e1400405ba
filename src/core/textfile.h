#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text as files from either platform carry it: UTF-8, or Windows-1252 when the bytes are not valid UTF-8.
QString DecodeText(const QByteArray &bytes);
// Splits text into lines at "\r\n", "\n" or "\r"; a last line without a line end counts as a line.
QStringList SplitLines(const QString &text);
// Reads a whole text file; false when it cannot be opened.
bool ReadTextFile(const QString &path, QString *text);
// Replaces a file atomically with the given text in UTF-8; false when the write failed.
bool WriteTextFileAtomically(const QString &path, const QString &text);
