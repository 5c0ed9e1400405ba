#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <functional>
#include <optional>

// Text as files from either platform carry it: the encoding a byte-order mark names (UTF-8, UTF-16
// or UTF-32, as editors write them), else UTF-8, or Windows-1252 when the bytes are not valid UTF-8.
QString DecodeText(const QByteArray &bytes);
// Splits text into lines at "\r\n", "\n" or "\r"; a last line without a line end counts as a line.
QStringList SplitLines(const QString &text);
// Reads a whole text file; false when it cannot be opened.
bool ReadTextFile(const QString &path, QString *text);
// Replaces a file atomically with the given text in UTF-8; false when the write failed.
bool WriteTextFileAtomically(const QString &path, const QString &text);

// Reads a text file line by line, decoded and split as DecodeText and SplitLines do, while holding
// only a block of it: a file of hundreds of megabytes costs no more than the lines the caller keeps.
class TextLineReader
{
public:
    explicit TextLineReader(qint64 blockBytes = 1 << 20) : m_blockBytes(blockBytes) {}

    // False when the file cannot be opened or read. A file without a byte-order mark is read once
    // here to learn whether all of it is UTF-8.
    bool open(const QString &path);
    // The next line without its line end, valid until the next call; false after the last one.
    bool readLine(QStringView *line);
    // Runs after every block taken from the file, in both readings: a caller that must keep its
    // window answering yields to it here.
    void onBlockRead(std::function<void()> hook) { m_onBlockRead = std::move(hook); }
    // How much of the reading is done, from 0 to 1, for a progress display.
    double progress() const;
    qint64 size() const { return m_file.size(); }

private:
    bool isUtf8Throughout();
    QByteArray nextBytes();
    bool readBlock();

    const qint64 m_blockBytes;
    std::function<void()> m_onBlockRead;
    QFile m_file;
    // The readings of the file (two when a first one learns its encoding), and the bytes read in
    // the finished one.
    int m_readings = 1;
    qint64 m_readBefore = 0;
    // None: Windows-1252.
    std::optional<QStringDecoder> m_decoder;
    // Decoded text not yet given out, from m_pos; no line end before m_scan.
    QString m_text;
    qsizetype m_pos = 0;
    qsizetype m_scan = 0;
    bool m_atEnd = false;
};
