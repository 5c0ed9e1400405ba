#pragma once

#include <QString>
#include <functional>

class Engine;
struct UpdateOffer;

// The downloaded installer's file name in the writable application directory.
inline constexpr char InstallerName[] = "vttmp.exe";

// Where the installer is saved and started.
QString InstallerPath();

enum class UpdateDownload {
    // The installer is complete, matches the published checksum and is executable for the user.
    Verified,
    // IsDownloading was cleared meanwhile.
    Stopped,
    // Nothing usable arrived; no installer file is left behind.
    Failed,
};

// Downloads the offered installer on inetDL while IsDownloading is set, showing the share received
// of the announced length. It is kept only when the transfer ended without error, its length
// matches the Content-Length sent with it and its SHA-256 matches the published one.
UpdateDownload DownloadUpdate(Engine &engine, const UpdateOffer &offer, const std::function<void(int)> &showPercent);

// Starts the installer with "/SILENT" in its own directory, without waiting; false when it cannot
// be started, and the file is then deleted.
bool StartInstaller(const QString &path);
