#pragma once

#include <QSettings>

// The settings store's file format: INI text laid out and escaped as QSettings writes it, read so
// that every value comes back as the text it is. QSettings' own INI reader takes an unquoted ","
// as a list separator and ";" as the start of a comment, so values written by hand or by older
// programs ("thumb, small", "a;b") would come back empty or cut.
QSettings::Format SettingsIniFormat();

// The value of a "key=value" line as the store reads it: a value in double quotes is the text
// between them; the escapes QSettings writes ("\\", "\"", "\n", "\t", "\x0001", ...) stand for
// their character; a leading "@@" for "@". Every other character, "," and ";" included, is itself.
QString ReadSettingsValue(const QString &raw);
// The text a value is written as; ReadSettingsValue gives the value back.
QString WriteSettingsValue(const QString &value);
