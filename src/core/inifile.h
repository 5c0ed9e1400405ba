#pragma once

#include <QString>

// INI-style text files as the platform reads them: section and key names compared without regard
// to case, values read through a buffer of 1024 characters.
namespace IniFile {
inline constexpr int BufferSize = 1024;
QString read(const QString &path, const QString &section, const QString &key, const QString &defaultValue);
bool write(const QString &path, const QString &section, const QString &key, const QString &value);
// An empty key removes the whole section.
bool remove(const QString &path, const QString &section, const QString &key);
} // namespace IniFile
