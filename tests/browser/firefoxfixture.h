#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// A Firefox directory for tests (by default the one of the private home): the ini files that name
// the default profiles, each profile's lock link and its session file. Removed at the end.
class FirefoxFixture
{
public:
    explicit FirefoxFixture(const QString &dir);
    FirefoxFixture();
    ~FirefoxFixture();

    QString dir() const { return m_dir; }
    // Writes installs.ini with one installation per default profile path.
    void writeInstalls(const QStringList &defaults);
    void writeProfiles(const QString &text);
    // A profile directory; running links its lock to this process, otherwise to none or a dead one.
    enum class Lock { Running, None, DeadProcess };
    QString makeProfile(const QString &relativePath, Lock lock = Lock::Running);
    void writeSessionFile(const QString &profile, const QByteArray &bytes);
    void writeSession(const QString &profile, const QJsonObject &session);

    // A session of two windows; window 1 is the selected one and its selected tab (2) shows address
    // as the second entry of its history.
    static QJsonObject session(const QString &address);

private:
    QString m_dir;
};
