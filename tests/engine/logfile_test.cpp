/*
 * Checks the log file in the app directory. WriteLogLine appends a line of timestamp and message
 * only while the logfile check is on in the view, and it keeps any earlier content. LogTimestamp
 * follows the default locale's date and time formats. CreateLogfileClicked flips the check and
 * stores "1" or "0" under Key::Logfile. TearDown restores the system locale and removes the key,
 * because each test changes one or both.
 */
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "core/settingkeys.h"
#include "engine/engine.h"
#include "engine/logfile.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/testappdir.h"

namespace {
class LogFile : public ::testing::Test
{
protected:
    TestAppDir app;
    RecordingView view;
    Engine engine{&view};

    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        Key::Logfile.remove();
    }
    static QByteArray log()
    {
        QFile f(LogFilePath());
        // A missing log file reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(LogFile, LinesAreAppendedWithDateTimeAndMessage)
{
    // The German locale gives the dd.MM.yyyy HH:mm:ss stamp that the pattern below expects.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(LogFilePath(), app.path() + QStringLiteral("/logfile.txt"));
    QFile earlier(LogFilePath());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // Text written beforehand shows that logging appends rather than truncates.
    earlier.write("from an earlier run\r\n");
    earlier.close();

    view.checked[Control::ml_CreateLogfile] = true;
    WriteLogLine(engine, QStringLiteral(" - Searching host"));
    WriteLogLine(engine, QStringLiteral(" - Saving http://h/a.gif as /out//a.gif"));
    view.checked[Control::ml_CreateLogfile] = false;
    // Written after the check is cleared, so this line must not reach the file.
    WriteLogLine(engine, QStringLiteral(" - Searching other"));

    const QStringList lines = QString::fromUtf8(log()).split(QStringLiteral("\r\n"));
    // Four pieces: the earlier line, the two logged lines and the empty piece after the final
    // CRLF.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0), QStringLiteral("from an earlier run"));
    const QRegularExpression stamp(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d( - .*)$"));
    const QRegularExpressionMatch first = stamp.match(lines.at(1));
    const QRegularExpressionMatch second = stamp.match(lines.at(2));
    ASSERT_TRUE(first.hasMatch()) << lines.at(1).toStdString();
    ASSERT_TRUE(second.hasMatch()) << lines.at(2).toStdString();
    EXPECT_EQ(first.captured(1), QStringLiteral(" - Searching host"));
    EXPECT_EQ(second.captured(1), QStringLiteral(" - Saving http://h/a.gif as /out//a.gif"));
    EXPECT_EQ(lines.at(3), QString());
}

TEST_F(LogFile, TheTimestampFollowsTheUsersFormatsWithoutAZone)
{
    // At 14:05:09 the German 24-hour form and the US 12-hour form "2:05:09 … PM" differ. For the
    // US form only the start and the end are checked.
    const QDateTime when(QDate(2003, 3, 21), QTime(14, 5, 9));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(LogTimestamp(when), QStringLiteral("21.03.2003 14:05:09"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString us = LogTimestamp(when);
    EXPECT_TRUE(us.startsWith(QStringLiteral("3/21/2003 2:05:09"))) << us.toStdString();
    EXPECT_TRUE(us.endsWith(QStringLiteral("PM"))) << us.toStdString();
}

TEST_F(LogFile, NothingIsCreatedWhileLoggingIsOff)
{
    WriteLogLine(engine, QStringLiteral(" - Searching host"));
    // With the check never set, not even an empty file is created.
    EXPECT_FALSE(QFile::exists(LogFilePath()));
}

TEST_F(LogFile, TheMenuEntrySwitchesLoggingAndStoresTheChoice)
{
    CreateLogfileClicked(engine);
    EXPECT_TRUE(view.checked.value(Control::ml_CreateLogfile));
    EXPECT_EQ(Key::Logfile.value(), QStringLiteral("1"));
    CreateLogfileClicked(engine);
    EXPECT_FALSE(view.checked.value(Control::ml_CreateLogfile));
    EXPECT_EQ(Key::Logfile.value(), QStringLiteral("0"));
}
} // namespace
