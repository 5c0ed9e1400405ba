#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Where the browsers people run keep their profiles and look for the programs an extension may
// talk to, per user. One table for every reader: the Firefox session, the bookmark import and the
// registration of the native messaging host.

enum class BrowserFamily { Firefox, Chromium, GoogleChrome };

// A folder that holds a browser's profiles (Firefox: profiles.ini and one folder per profile;
// the Chromium family: "Default", "Profile 1", ...).
struct ProfileRoot {
    BrowserFamily family;
    QString path;

    friend bool operator==(const ProfileRoot &, const ProfileRoot &) = default;
};

// The roots of every family, Firefox first, then Chromium, then Google Chrome; within a family
// the place of today's packages first, then the older place, the snap and the flatpak. Each
// "~/.config" place is given for the user's configuration directory ($XDG_CONFIG_HOME) and, when
// that lies elsewhere, for home's own ".config"; no path twice. Whether a root exists is for the
// reader to find out.
QList<ProfileRoot> BrowserProfileRoots(const QString &home);
// The same for the user's home directory.
QList<ProfileRoot> BrowserProfileRoots();
// The roots of one family, in the order above.
QStringList ProfileRootsOf(BrowserFamily family, const QString &home);
QStringList ProfileRootsOf(BrowserFamily family);

// The name a family's bookmarks are listed under ("Firefox", "Chromium", "Google Chrome").
QString BrowserName(BrowserFamily family);

// The per-user folders in which the family's browser looks for native messaging host manifests
// (Firefox reads the folder of its XDG place and the older "~/.mozilla" one).
QStringList NativeMessagingDirectories(BrowserFamily family, const QString &home);
// The family's program names, as a package installs them on the search path.
QStringList BrowserPrograms(BrowserFamily family);

inline constexpr BrowserFamily BrowserFamilies[] = {BrowserFamily::Firefox, BrowserFamily::Chromium,
                                                   BrowserFamily::GoogleChrome};
