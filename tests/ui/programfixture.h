#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "support/scripteddialogs.h"
#include "support/scriptedmessages.h"
#include "support/scriptedwindows.h"
#include "support/testappdir.h"
#include "ui/startup.h"

class MainWindow;

// A program started on a private application directory with generated language files (line k of
// language L reads "L-k"), clean settings and scripted message boxes, dialogs and modal windows. Its
// end of process is counted instead of ending any event loop.
class ProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes vtlng/<name>.vtlng with the given number of lines.
    void writeLanguage(const QString &name, int lines = TestLanguageLines);
    // Runs Main with the program's name followed by the arguments.
    bool start(const QStringList &arguments = {});
    MainWindow &window();
    template <typename T> T *child(const QString &name)
    {
        T *found = mainObject()->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }
    // How many message boxes showed exactly this text.
    int shownCount(const QString &text) const;

    QTemporaryDir appDir;
    QString previousAppDir;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    // Modal windows, the start-up wizard among them, are recorded and closed unless a script acts.
    ScriptedWindows windows;
    std::unique_ptr<Program> program;
    int processEnds = 0;

private:
    QObject *mainObject();
};

// The shipped language files, as the program finds them beside itself.
class ShippedTexts : public ProgramFixture
{
protected:
    void SetUp() override;
};

// A stored value, or "<none>" when the key does not exist.
QString Stored(const char *section, const char *key);
