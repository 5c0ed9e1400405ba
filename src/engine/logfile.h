#pragma once

#include <QDateTime>
#include <QString>

class Engine;

// The log file beside the program: one line per search and save while the menu entry
// ml_CreateLogfile carries its check mark. Only ever appended to.
QString LogFilePath();
// Appends date, " ", time, message and "\r\n" when logging is switched on; a failing write loses
// only that line.
void WriteLogLine(Engine &engine, const QString &message);
// The text a log line starts with: the date in the user's short format (with a four-digit year), a
// space and the time in the user's long format without its time zone.
QString LogTimestamp(const QDateTime &when);
// The menu entry ml_CreateLogfile: switches logging on or off and stores the choice.
void CreateLogfileClicked(Engine &engine);
