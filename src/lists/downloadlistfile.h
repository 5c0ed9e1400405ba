#pragma once

#include <QString>

#include "engine/foundfile.h"

class FoundListModel;

// The download-list file format: one line per record, Address*Size*PageAddress*Height*Width, each
// line ended by "\r\n"; a line break inside a field is written as "vbCrLf". An empty list is one
// empty line.
QString DownloadListLine(const FoundFile &file);
QString FormatDownloadList(const FoundListModel &list);
