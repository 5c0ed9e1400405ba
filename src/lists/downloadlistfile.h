#pragma once

#include <QString>
#include <functional>

#include "engine/foundfile.h"

class Engine;
class FoundListModel;
class QIODevice;

// The download-list file format: one line per record, Address*Size*PageAddress*Height*Width, each
// line ended by "\r\n", each field written as EncodeListField writes it, so every list comes back
// row for row and field for field. An empty list is one empty line. Files made by hand may end
// their lines with "\n" or "\r" alone, and a "*" written as it is there moves the rest of the line
// into the following fields.
QString DownloadListLine(const FoundFile &file);
QString FormatDownloadList(const FoundListModel &list);

// Writes the whole found list to path, replacing the file only when the new one is complete; false
// when it could not be written, the previous file then kept as it was.
bool SaveDownloadList(const FoundListModel &list, const QString &path);
// Writes the list in UTF-8 to out as it is made, so that a long list is never held whole, each record
// first passed through shown when given; false when a write failed.
bool WriteDownloadList(const FoundListModel &list, QIODevice &out, const std::function<FoundFile(FoundFile)> &shown = {});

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
// The file is read block by block, yielding to the window system as it goes; progress, when given,
// hears each new percentage of the reading done.
ListLoad LoadDownloadList(Engine &engine, const QString &path, const std::function<void(int)> &progress = {});
