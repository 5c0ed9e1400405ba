#pragma once

#include <QString>

// The per-user key store that stands in for the user's registry hive: keys named by paths whose
// components are separated by "\", each holding named string values. Names of keys and values are
// compared without regard to case. The store is one text file of the configuration directory, an
// INI-style section per key path ("[Software\Vendor]") with "name=value" lines; every change
// rewrites it atomically, and nothing is cached between calls. A change holds the store locked from
// reading it to writing it back, so programs that change it at the same time keep each other's values.

// The file that holds the store.
QString RegistryStorePath();

// Creates every missing key along the path; existing keys stay as they are. False when the path
// is empty or the store cannot be written.
bool CreateRegistryKey(const QString &keyPath);
// Creates the key path, then sets the value; false when nothing could be written.
bool WriteRegistryString(const QString &keyPath, const QString &valueName, const QString &text);
// The value's text up to its first NUL; the empty text for a missing key or value.
QString ReadRegistryValue(const QString &keyPath, const QString &valueName);
// Deletes a key that has no sub-keys, with its values. The parents it leaves without values and
// sub-keys go too, so that adding a key and deleting it again leaves the store as it was. False
// when the key does not exist or still has sub-keys.
bool DeleteRegistryKey(const QString &keyPath);
