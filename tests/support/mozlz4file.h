#pragma once

#include <QByteArray>

// Data in the "mozLz40" container, as Firefox writes its session files.
QByteArray EncodeMozLz4(const QByteArray &data);
