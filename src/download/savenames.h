#pragma once

#include <QString>

// Where a found file is saved: the per-site directory, the name, the numbered names. Every part
// that comes from an address is made harmless here, so no download can land outside OutputDir.

// The per-site directory of an address ("" while per-site directories are off): its host, or with
// setting CreateNewSubDir its host and directories ("host/d1/d2/"), every ":" removed. The wizard
// always uses the host alone.
QString SiteDir(const QString &address, bool wizardActive);
// The address's file name; a ".bild" name gets ".jpeg" appended.
QString SaveName(const QString &address);
// saveName with " (" + n in at least three digits + ")" before its first ".".
QString NumberedName(const QString &saveName, int n);
// OutputDir + "/" + siteDir: the directory a row's file is saved in.
QString RowDirectory(const QString &outputDir, const QString &siteDir);
// A path whose "." and ".." segments are replaced by "_", and every control character (U+0000 to
// U+001F, U+007F to U+009F) by "_"; other characters stay as they are.
QString HarmlessPath(const QString &path);
