#pragma once

#include <QString>

class Engine;

// The log file beside the program: one line per search and save while the menu entry
// ml_CreateLogfile carries its check mark. Only ever appended to.
QString LogFilePath();
// Appends date, " ", time, message and "\r\n" when logging is switched on; a failing write loses
// only that line.
void WriteLogLine(Engine &engine, const QString &message);
