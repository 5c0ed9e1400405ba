#include "browser/firefoxsession.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <limits>

#include "platform/mozlz4.h"
#include "platform/windowinfo.h"

namespace {
// The default profile of every installation, then the profiles marked as default the older way.
// Paths are relative to the Firefox directory unless they are absolute or marked otherwise.
QStringList defaultProfiles(const QString &firefoxDir)
{
    QStringList profiles;
    const auto add = [&](const QString &path, bool relative) {
        if (!path.isEmpty())
            profiles.append(relative && QDir::isRelativePath(path) ? firefoxDir + u'/' + path : path);
    };
    QSettings installs(firefoxDir + QLatin1String("/installs.ini"), QSettings::IniFormat);
    for (const QString &group : installs.childGroups())
        add(installs.value(group + QLatin1String("/Default")).toString(), true);
    QSettings ini(firefoxDir + QLatin1String("/profiles.ini"), QSettings::IniFormat);
    for (const QString &group : ini.childGroups()) {
        ini.beginGroup(group);
        if (group.startsWith(QLatin1String("Install")))
            add(ini.value(QStringLiteral("Default")).toString(), true);
        else if (group.startsWith(QLatin1String("Profile")) && ini.value(QStringLiteral("Default")).toString() == u'1')
            add(ini.value(QStringLiteral("Path")).toString(), ini.value(QStringLiteral("IsRelative"), 1).toInt() == 1);
        ini.endGroup();
    }
    profiles.removeDuplicates();
    return profiles;
}

// A running Firefox links "lock" in its profile to "address:+pid".
bool inUse(const QString &profile)
{
    const QString target = QFile::symLinkTarget(profile + QLatin1String("/lock"));
    bool ok = false;
    const qint64 pid = target.section(u'+', -1).toLongLong(&ok);
    return ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

QString sessionFile(const QString &profile)
{
    return profile + QLatin1String("/sessionstore-backups/recovery.jsonlz4");
}

// The newest session file among the profiles in use.
QString newestSession(const QStringList &profiles)
{
    QString newest;
    QDateTime newestTime;
    for (const QString &profile : profiles) {
        const QFileInfo file(sessionFile(profile));
        if (file.isFile() && inUse(profile) && (newest.isEmpty() || file.lastModified() > newestTime)) {
            newest = file.filePath();
            newestTime = file.lastModified();
        }
    }
    return newest;
}

QJsonDocument readSession(const QString &path)
{
    QFile file(path);
    // The block is never larger than the data it holds by more than a small fraction.
    if (!file.open(QIODevice::ReadOnly) || file.size() > SessionMaxBytes + SessionMaxBytes / 64)
        return {};
    const auto decoded = MozLz4::decode(file.readAll(), SessionMaxBytes);
    return decoded ? QJsonDocument::fromJson(*decoded) : QJsonDocument();
}

// Element n (counted from 1) of an array, as the session counts its windows, tabs and entries.
QJsonObject element(const QJsonValue &array, const QJsonValue &n)
{
    const QJsonArray a = array.toArray();
    const int i = n.toInt(0);
    return i >= 1 && i <= a.size() ? a.at(i - 1).toObject() : QJsonObject();
}

QString selectedAddress(const QJsonObject &session)
{
    const QJsonObject window =
        element(session.value(QLatin1String("windows")), session.value(QLatin1String("selectedWindow")));
    const QJsonObject tab = element(window.value(QLatin1String("tabs")), window.value(QLatin1String("selected")));
    const QJsonObject entry = element(tab.value(QLatin1String("entries")), tab.value(QLatin1String("index")));
    return entry.value(QLatin1String("url")).toString();
}
} // namespace

QString FirefoxSessionAddress(const QStringList &firefoxDirs)
{
    QStringList profiles;
    for (const QString &dir : firefoxDirs)
        profiles += defaultProfiles(dir);
    const QString path = newestSession(profiles);
    if (path.isEmpty())
        return {};
    const QString address = selectedAddress(readSession(path).object());
    return IsPlainAddress(address) ? address : QString();
}
