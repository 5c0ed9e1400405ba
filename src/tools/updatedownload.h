#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Engine;
struct UpdateOffer;

// The downloaded installer's file name.
inline constexpr char InstallerName[] = "vttmp.exe";
// The largest installer taken, so that no site can fill the disk; tests may lower it.
inline qint64 InstallerMaxBytes = qint64(512) * 1024 * 1024;

// The installer from its first byte to its start. It is written into a new directory
// (vttmp-XXXXXX in the writable application directory) that only the user can write, checked by
// reading back the open file, and started from that same open file: no other user can put another
// file in its place at any moment. Unless it was started, the file and its directory are deleted
// when the InstallerFile goes.
class InstallerFile
{
public:
    InstallerFile() = default;
    ~InstallerFile();
    InstallerFile(const InstallerFile &) = delete;
    InstallerFile &operator=(const InstallerFile &) = delete;

    // Makes the directory and the empty file; false when it cannot.
    bool create();
    // False when the bytes would make it larger than InstallerMaxBytes or cannot be written.
    bool write(const QByteArray &chunk);
    qint64 size() const { return m_size; }
    // Whether what the file now holds has this SHA-256 (64 lower-case hexadecimal digits); only a
    // file that passed can be started.
    bool verify(const QByteArray &sha256);
    // Starts the checked file with "/SILENT" in the writable application directory, without waiting;
    // false when it cannot be started, and the file is then deleted.
    bool start();
    // Where the file lies; empty before create().
    QString path() const;

private:
    bool flush();
    void discard();

    QString m_dirPath;
    int m_dir = -1;
    // Open for writing until verify(), then for reading.
    int m_file = -1;
    QByteArray m_buffer;
    qint64 m_size = 0;
    bool m_failed = false;
    bool m_verified = false;
    bool m_started = false;
};

enum class UpdateDownload {
    // The installer is complete and matches the published checksum.
    Verified,
    // IsDownloading was cleared meanwhile.
    Stopped,
    // Nothing usable arrived; no installer file is left behind.
    Failed,
};

// Downloads the offered installer on inetDL into installer while IsDownloading is set, showing the
// share received of the announced length; an installer that an earlier attempt left is deleted first. It passes only
// when the transfer ended without error, its length matches the Content-Length sent with it, it is within
// InstallerMaxBytes and its SHA-256 matches the published one.
UpdateDownload DownloadUpdate(Engine &engine, const UpdateOffer &offer, InstallerFile &installer,
                              const std::function<void(int)> &showPercent);
