#pragma once

#include <QString>

class HttpTransfer;

// What the product site offers: its update files, read once per check.
struct UpdateOffer {
    // "/version.dat" without its line break and surrounding blanks; empty when the site gave nothing.
    QString version;
    // "/version_url.dat": the address of the installer.
    QString installerUrl;
    // "/version_sha256.dat": the installer's SHA-256 as 64 lower-case hexadecimal digits; empty when
    // the site publishes none that is well formed, and then no installer is ever started.
    QString sha256;
};

enum class UpdateCheck { Failed, Current, Offered };

// The product site's address, without a final "/": setting UpdateSite.
QString UpdateSiteAddress();
// The running version as major.minor.revision.
QString RunningVersion();

// Whether the update files of a site can be trusted as far as the checksum they publish: an https
// site, or a plain-http one on a loopback address (127.0.0.0/8, ::1) of this machine.
bool IsTrustedUpdateSite(const QString &site);
// Reads the update files from the product site on inet (a Download instance), each within a small
// bound and Limits::ResponseWaitMs; nothing from a site that is not trusted.
UpdateOffer ReadUpdateOffer(HttpTransfer &inet);
// Any version other than the running one counts as an update, an older one too.
UpdateCheck CheckOffer(const UpdateOffer &offer);
// What the window shows for the outcome: language text 168, 167 or 165 with its values.
QString UpdateCheckText(const UpdateOffer &offer);
