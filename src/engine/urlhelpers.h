#pragma once

#include <QString>
#include <optional>

// Plain text operations that take addresses apart and put them together. They know nothing of URL
// syntax beyond slashes, dots and the question mark; their exact results, odd edges included,
// decide which addresses a scan produces. "\" counts as "/".

// The part after the last "/"; the query is kept.
QString GetFileName(const QString &address);
// "scheme://host/" or, with hostOnly, the host alone (port included). With hostOnly an address of
// fewer than three "/"-pieces has no host: no value.
std::optional<QString> GetServerName(const QString &address, bool hostOnly);
// The address up to and including its last "/", without the query; noScheme starts at the host.
QString GetURLPath(const QString &address, bool noScheme);
// The lower-cased tail from the last "."; no value when the address has no ".".
std::optional<QString> GetFileExtension(const QString &address);
// The address with every "../" resolved; never climbs above the host of "scheme://host/".
QString ResolveParentDirs(const QString &address);
// The part of an address that names its file: without the query while modern pages are read (their
// addresses keep it), else the whole address.
QString FilePart(const QString &address);
