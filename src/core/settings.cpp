/*
 * Reads, writes and deletes settings in one of two places. The first is a per-user store, kept as
 * one QSettings object per file, opened on first use and cached by its path. The second, with ini
 * set, is an INI text file handled by IniFile. For the store, section and key are joined into one
 * QSettings key. A generation counter rises with each store write or delete call and whenever the
 * store's directory is found to have moved, so callers can tell that earlier reads may be out of
 * date. Failed file operations are raised as SettingsError carrying the current errno.
 */
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>

#include "core/inifile.h"
#include "core/settingsformat.h"

SettingsError::SettingsError(int number, const QString &source, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_source(source), m_description(description)
{
}

namespace {
// One open store per file; QSettings keeps it in memory and writes it back atomically, in the
// store's own INI format.
QSettings &store(const QString &app)
{
    // Keyed by the full path rather than the app name, so a new store location opens a fresh
    // QSettings while the old ones stay in the map; nothing here ever removes an entry.
    static std::map<QString, std::unique_ptr<QSettings>> stores;
    const QString path = SettingsStorePath(app);
    auto &slot = stores[path];
    if (!slot) {
        // Parent directories are created once per path, before QSettings first opens the file, so
        // its later sync has a place to write.
        QDir().mkpath(QFileInfo(path).absolutePath());
        slot = std::make_unique<QSettings>(path, SettingsIniFormat());
    }
    return *slot;
}

// Starts at 1; the first SettingsStorePath call raises it as well, since location is still empty
// then.
quint64 s_generation = 1;

QString storeKey(const QString &section, const QString &key)
{
    QString group = section;
    // Backslashes in the section become the QSettings group separator: section "A\B" with key "k"
    // gives "A/B/k", and an empty key addresses the group "A/B" itself.
    group.replace(u'\\', u'/');
    return key.isEmpty() ? group : group + u'/' + key;
}

bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}

bool sectionExists(const QSettings &s, const QString &group)
{
    // The trailing "/" keeps a sibling such as "Tools2" from counting as part of section "Tools".
    const QString prefix = group + u'/';
    const QStringList keys = s.allKeys();
    return std::any_of(keys.begin(), keys.end(), [&](const QString &k) { return k.startsWith(prefix); });
}

[[noreturn]] void raise(const QString &source)
{
    throw SettingsError(errno, source, QStringLiteral("System Error Code"));
}
} // namespace

QString SettingsStorePath(const QString &app)
{
    // The location follows XDG_CONFIG_HOME and HOME, which may change while the program runs; asking
    // for it anew costs more than the read it serves.
    static QByteArray configHome, home;
    static QString location;
    QByteArray nowConfigHome = qgetenv("XDG_CONFIG_HOME");
    QByteArray nowHome = qgetenv("HOME");
    // Recomputed on the first call and whenever either variable differs from the value last seen;
    // each recompute raises the generation, because cached reads may come from the old file.
    if (location.isEmpty() || nowConfigHome != configHome || nowHome != home) {
        configHome = std::move(nowConfigHome);
        home = std::move(nowHome);
        location = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/vantrel/");
        ++s_generation;
    }
    return location + app + QLatin1String(".ini");
}

std::optional<QString> StoredSetting(const QString &app, const QString &section, const QString &key)
{
    const QVariant value = store(app).value(storeKey(section, key));
    // A missing key gives an invalid QVariant and so no value, which tells an empty stored text
    // apart from an absent one.
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

quint64 SettingsGeneration()
{
    return s_generation;
}

QString GetSetting(const QString &app, const QString &section, const QString &key, const QString &defaultValue, bool ini)
{
    if (ini) {
        // Only INI mode returns the default for blank names without touching the file.
        if (blank(app) || blank(section) || blank(key))
            return defaultValue;
        return IniFile::read(app, section, key, defaultValue);
    }
    return StoredSetting(app, section, key).value_or(defaultValue);
}

void SaveSetting(const QString &app, const QString &section, const QString &key, const QString &value, bool ini)
{
    if (ini) {
        if (!IniFile::write(app, section, key, value))
            raise(QStringLiteral("SaveSetting [INI-File]"));
        return;
    }
    // Raised before the write, so the counter changes even when setValue or sync does not succeed;
    // sync writes the file now instead of at a later flush.
    ++s_generation;
    QSettings &s = store(app);
    s.setValue(storeKey(section, key), value);
    s.sync();
}

void DeleteSetting(const QString &app, const QString &section, const QString &key, bool ini, bool ignoreErrors)
{
    if (ini) {
        // An empty section removes the file named by app itself.
        if (section.isEmpty()) {
            if (!QFile::remove(app) && !ignoreErrors)
                raise(QStringLiteral("DeleteSetting [INI-File]"));
            return;
        }
        if (!IniFile::remove(app, section, key) && !ignoreErrors)
            raise(QStringLiteral("DeleteSetting [INI-File]"));
        return;
    }
    // Raised even when the check below finds nothing to delete.
    ++s_generation;
    QSettings &s = store(app);
    const QString path = storeKey(section, key);
    // An empty key means the whole group, which exists when any key lies below it.
    const bool exists = key.isEmpty() ? sectionExists(s, path) : s.contains(path);
    // A missing entry is error number 2 unless ignoreErrors is set.
    if (!exists) {
        if (!ignoreErrors)
            throw SettingsError(2, QStringLiteral("DeleteSetting"), QStringLiteral("Invalid procedure call or argument"));
        return;
    }
    s.remove(path);
    s.sync();
}
