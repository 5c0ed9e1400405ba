#pragma once

#include <QString>
#include <QStringList>

#include "engine/foundfile.h"

class Engine;
class FoundListModel;

// The download-list file format: one line per record, Address*Size*PageAddress*Height*Width, each
// line ended by "\r\n"; a line break inside a field is written as "vbCrLf". An empty list is one
// empty line. Nothing else is escaped: a "*" inside a field moves the rest of that line into the
// following fields, as lists written earlier rely on.
QString DownloadListLine(const FoundFile &file);
QString FormatDownloadList(const FoundListModel &list);
// The fields of one line, each with "vbCrLf" turned back into "\r\n"; none for an empty line.
QStringList DownloadListFields(const QString &line);

// Writes the whole found list to path, replacing the file only when the new one is complete; false
// when it could not be written, the previous file then kept as it was.
bool SaveDownloadList(const FoundListModel &list, const QString &path);

enum class ListLoad {
    // Every line was read.
    Complete,
    // A line with fewer than five fields (an empty one included) ended the load; the rows read
    // before it, and the short line's own row, stay.
    Stopped,
    // The file could not be read; the found list is unchanged.
    Unreadable,
};

// Replaces the found list with the file's records, every row selected and showing the full address.
ListLoad LoadDownloadList(Engine &engine, const QString &path);
