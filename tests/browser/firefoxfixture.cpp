/*
 * Builds a browser profile tree on disk for the address tests: an installs.ini naming default
 * profiles, profile directories each with an optional lock link, and a compressed session file
 * inside each profile. makeProfile must come before writeSession, because it creates the
 * sessionstore-backups directory the session file goes into. The destructor removes the whole tree
 * at the fixture's directory.
 */
#include "firefoxfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/mozlz4file.h"

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The assertion returns from this helper only, and prints the path on failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

QJsonObject tab(const QStringList &history, int index)
{
    QJsonArray entries;
    for (const QString &url : history)
        entries.append(QJsonObject{{QStringLiteral("url"), url}, {QStringLiteral("title"), QStringLiteral("T")}});
    // The index selects an entry of the history counting from 1, so 2 picks the second.
    return {{QStringLiteral("entries"), entries}, {QStringLiteral("index"), index}};
}
} // namespace

FirefoxFixture::FirefoxFixture(const QString &dir) : m_dir(dir)
{
    // Creates missing parent directories as well.
    QDir().mkpath(m_dir);
}

FirefoxFixture::FirefoxFixture() : FirefoxFixture(QDir::homePath() + QStringLiteral("/.mozilla/firefox"))
{}

FirefoxFixture::~FirefoxFixture()
{
    QDir(m_dir).removeRecursively();
}

void FirefoxFixture::writeInstalls(const QStringList &defaults)
{
    QByteArray text;
    for (int i = 0; i < defaults.size(); ++i)
        text += "[46F492E0ACF" + QByteArray::number(i) + "]\nDefault=" + defaults.at(i).toUtf8() + "\nLocked=1\n\n";
    writeFile(m_dir + QStringLiteral("/installs.ini"), text);
}

void FirefoxFixture::writeProfiles(const QString &text)
{
    writeFile(m_dir + QStringLiteral("/profiles.ini"), text.toUtf8());
}

QString FirefoxFixture::makeProfile(const QString &relativePath, Lock lock)
{
    // A relative path lies under the fixture directory; an absolute one is used as it stands.
    const QString profile = QDir::isRelativePath(relativePath) ? m_dir + u'/' + relativePath : relativePath;
    QDir().mkpath(profile + QStringLiteral("/sessionstore-backups"));
    // Running points the lock at this process's id; DeadProcess points it at a different, fixed
    // id.
    const QString target = lock == Lock::Running ? QStringLiteral("127.0.1.1:+%1").arg(::getpid())
                                                 : QStringLiteral("127.0.1.1:+999999999");
    if (lock != Lock::None)
        QFile::link(target, profile + QStringLiteral("/lock"));
    return profile;
}

void FirefoxFixture::writeSessionFile(const QString &profile, const QByteArray &bytes)
{
    writeFile(profile + QStringLiteral("/sessionstore-backups/recovery.jsonlz4"), bytes);
}

void FirefoxFixture::writeSession(const QString &profile, const QJsonObject &session)
{
    // The session is written as compact JSON, compressed into the format the session file uses.
    writeSessionFile(profile, EncodeMozLz4(QJsonDocument(session).toJson(QJsonDocument::Compact)));
}

QJsonObject FirefoxFixture::session(const QString &address)
{
    // The first window has two tabs with the second selected; selectedWindow 1 picks this first
    // window.
    const QJsonObject first{
        {QStringLiteral("tabs"), QJsonArray{tab({QStringLiteral("http://first.example/")}, 1),
                                            tab({QStringLiteral("http://back.example/"), address}, 2)}},
        {QStringLiteral("selected"), 2}};
    const QJsonObject second{{QStringLiteral("tabs"), QJsonArray{tab({QStringLiteral("http://second.example/")}, 1)}},
                             {QStringLiteral("selected"), 1}};
    return {{QStringLiteral("version"), QJsonArray{QStringLiteral("sessionrestore"), 1}},
            {QStringLiteral("windows"), QJsonArray{first, second}},
            {QStringLiteral("selectedWindow"), 1}};
}
