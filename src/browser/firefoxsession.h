#pragma once

#include <QString>
#include <QStringList>

// The page open in Firefox, read from the session file it keeps while it runs: the address box
// asks here when no browser's host answers (Firefox without Vantrel's extension).

// The address of the selected tab of the most recently used window, from the recovery file
// ("sessionstore-backups/recovery.jsonlz4") of the default profile of each installation named in
// "installs.ini" and "profiles.ini" under each of firefoxDirs (the profile roots of the platform's
// table); of several, the newest file, wherever it lies. A profile that no running Firefox holds
// (its "lock" link names no live process) has a stale session. The empty text when nothing fits:
// a missing, unreadable, stale or malformed file, one larger than SessionMaxBytes decoded, or an
// address with control characters.
QString FirefoxSessionAddress(const QStringList &firefoxDirs);

inline constexpr qint64 SessionMaxBytes = qint64(64) * 1024 * 1024;
