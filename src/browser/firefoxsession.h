#pragma once

#include <QString>

// The page open in Firefox, read from the session file it keeps while it runs. No browser on this
// platform answers an address request, so the address box also asks here.

// "~/.mozilla/firefox".
QString DefaultFirefoxDirectory();

// The address of the selected tab of the most recently used window, from the recovery file
// ("sessionstore-backups/recovery.jsonlz4") of the default profile of each installation named in
// "installs.ini" and "profiles.ini" under firefoxDir; of several, the newest file. A profile that
// no running Firefox holds (its "lock" link names no live process) has a stale session. The empty
// text when nothing fits: a missing, unreadable, stale or malformed file, one larger than
// SessionMaxBytes decoded, or an address with control characters.
QString FirefoxSessionAddress(const QString &firefoxDir);

inline constexpr qint64 SessionMaxBytes = qint64(64) * 1024 * 1024;
