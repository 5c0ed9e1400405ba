#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "engine/engineview.h"

// What every fuzz target needs before its first input: a Qt application, private configuration and
// data directories (never the user's), and message boxes that answer at once without a word.
// Returns a scratch directory for files, on a memory file system where there is one.
QString FuzzEnvironment();

// The input taken apart: a few leading bytes as switches, the rest as texts cut at a separator.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : m_bytes(reinterpret_cast<const char *>(data), qsizetype(size)) {}
    // The next byte, 0 once the input is used up.
    quint8 byte();
    // The rest of the input as UTF-8 text, cut at every "\x01" (control characters, NUL included,
    // pass through unchanged).
    QStringList texts();

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

// A front end with a level, check boxes and an address text, as a fuzz target sets them.
class FuzzView : public EngineView
{
public:
    QString text(Control c) const override { return c == Control::txtURL ? address : QString(); }
    bool isChecked(Control c) const override
    {
        return (c == Control::chkServerOnly && serverOnly) || (c == Control::chkLevelOnly && levelOnly);
    }
    int value(Control c) const override { return c == Control::scrLevel ? -level : 0; }

    QString address;
    int level = 1;
    bool serverOnly = false;
    bool levelOnly = false;
};
