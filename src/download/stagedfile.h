#pragma once

#include <QByteArray>
#include <QString>

// A file being received: written under a temporary name beside its target and put in place only by
// commit(), so a failed or stopped transfer leaves no partial file and never damages an existing
// one. Where the file system allows it the file has no name at all until commit(); otherwise its
// hidden name is removed when the StagedFile goes. Without commit() the file is discarded. Writes
// are gathered into large blocks; nothing is synced to disk here (the download run syncs once), but
// the disk is asked to start writing each few megabytes as they come, so that the run's sync finds
// little left to wait for.
class StagedFile
{
public:
    explicit StagedFile(const QString &target);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    bool open();
    void write(const QByteArray &chunk);
    // Drops everything written so far: the file starts over, empty.
    void restart();
    // An existing file that has to make room (the numbering rule): commit() moves it from existing
    // to aside just before the new file takes its place, so a transfer that fails moves nothing. A
    // failing move is ignored, as is one whose aside name has been taken meanwhile.
    void moveAsideOnCommit(const QString &existing, const QString &aside);
    // Writes what is gathered and replaces the target; false when any write failed, and the file is
    // then discarded.
    bool commit();
    // Why opening, writing or committing failed.
    QString errorString() const { return m_error; }

private:
    void writeOut(const QByteArray &data);
    void flushBuffer();
    bool complete();
    void discard();
    bool fail(const QString &why);

    QString m_target;
    QString m_dir;
    // The file's temporary name; empty while it has none.
    QString m_tempPath;
    int m_fd = -1;
    // Bytes written to the file, and how many of them the disk has been asked to write.
    qint64 m_written = 0;
    qint64 m_writebackStarted = 0;
    QByteArray m_buffer;
    QString m_error;
    QString m_existing;
    QString m_aside;
};
