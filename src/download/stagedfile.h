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
    // An existing file that has to make room (the numbering rule): commit() moves it from existing
    // to aside just before the new file takes its place, so a transfer that fails moves nothing. A
    // failing move is ignored, as is one whose aside name has been taken meanwhile.
    void moveAsideOnCommit(const QString &existing, const QString &aside);
    // Writes what is gathered and replaces the target; false when any write failed.
    bool commit();
    // Why opening or committing failed.
    QString errorString() const { return m_file.errorString(); }

private:
    void flushBuffer();

    QSaveFile m_file;
    QByteArray m_buffer;
    QString m_existing;
    QString m_aside;
};
