// Every test program runs on its own home, configuration, data and application directories, never
// the user's. The application directory links the built language files and help.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef VANTREL_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include "core/appdir.h"
#include "core/langtext.h"
#include "core/settingkeys.h"

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QLatin1String("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QLatin1String("/data")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path() + QLatin1String("/run")));
    QDir().mkpath(home.path() + QLatin1String("/run"));
    // The default download directory lies below the home directory.
    qputenv("HOME", QFile::encodeName(home.path() + QLatin1String("/home")));
    QDir().mkpath(home.path() + QLatin1String("/home"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    TestApplication app(argc, argv);
    const QString appDir = home.path() + QLatin1String("/app");
    QDir().mkpath(appDir);
    for (const char *sub : {"vtlng", "help", "icons"})
        QFile::link(QLatin1String(VANTREL_BUILD_APPDIR "/") + QLatin1String(sub), appDir + u'/' + QLatin1String(sub));
    SetApplicationDirectory(appDir);
    LoadLanguageFile();
    // Tests run with retries off: a retry waits a second and more and adds log lines that the tests of
    // failed transfers do not expect. Tests of retries, and programs the tests start, read the store.
    Key::Retries.save(0);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
