#pragma once

#include <QString>
#include <optional>

#include "platform/httptransfer.h"
#include "scan/picturesize.h"

class Engine;

// The size probe of a found file: a GET on inetHeader whose answer is complete once its headers are
// in. HeaderText is "1" before the probe and stays so when no answer comes within
// Limits::ResponseWaitMs, when the request fails for good or when the scan is stopped meanwhile.

// Starts the request and waits for its answer, yielding to the event loop. While it reads true sizes
// (ReadsTrueSize), the probe asks for the first bytes of the file instead (ReadTrueSize) and gives
// the picture's size when its header could be read.
std::optional<PictureSize> RequestHeader(Engine &engine, const QString &address, const QString &page);
// True while probes read the pictures' true sizes: setting TrueDimensions on, and a picture profile
// active or the wizard running.
bool ReadsTrueSize(const Engine &engine);
// The request RequestHeader makes for address, for requests planned ahead.
HttpTransfer::Planned ProbeRequest(const Engine &engine, const QString &address, const QString &page);
// The StateChanged handler of inetHeader: keeps the Content-Length value of a completed answer, or
// its whole header text when it has none, and clears HeaderPending.
void HeaderStateChanged(Engine &engine, int state);
// The value of the first "Content-Length: " line (any case) when it is a plain decimal number
// (ContentLengthValue), else the whole header text: a length that is no such number is an unknown size.
QString ContentLengthOrHeader(const QString &header);
