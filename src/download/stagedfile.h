#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// A file being received: written under a temporary name beside its target and put in place only by
// commit(), so a failed or stopped transfer leaves no partial file and never damages an existing
// one. Writes are gathered into large blocks. Without commit() the file is discarded.
class StagedFile
{
public:
    explicit StagedFile(const QString &target);

    bool open();
    void write(const QByteArray &chunk);
    // Writes what is gathered and replaces the target; false when any write failed.
    bool commit();

private:
    void flushBuffer();

    QSaveFile m_file;
    QByteArray m_buffer;
};
