#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

// A failed write or delete, raised to the caller with the system's error number.
class SettingsError : public std::runtime_error
{
public:
    SettingsError(int number, const QString &source, const QString &description);
    int number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};

// The per-user settings store, addressed by application, section and key. With ini set, the
// application argument is instead the path of an INI-style text file.
QString GetSetting(const QString &app, const QString &section, const QString &key, const QString &defaultValue = {},
                   bool ini = false);
// The stored text of a setting of the store, none when it holds none.
std::optional<QString> StoredSetting(const QString &app, const QString &section, const QString &key);
// Changes whenever this program writes or deletes a setting of the store, or finds the store in
// another place (XDG_CONFIG_HOME or HOME changed): what was read before may be read again.
quint64 SettingsGeneration();
void SaveSetting(const QString &app, const QString &section, const QString &key, const QString &value,
                 bool ini = false);
// An empty key deletes the whole section with its sub-sections; in INI mode an empty section deletes the file.
void DeleteSetting(const QString &app, const QString &section, const QString &key = {}, bool ini = false,
                   bool ignoreErrors = false);

// Where the store keeps the settings of an application on this machine.
QString SettingsStorePath(const QString &app);
