/*
 * Sets up the fixture shared by the UI tests. Each test gets a temporary application directory
 * with a generated German language file and cleared settings. On teardown, every visible window is
 * audited for unnamed inputs, the program is destroyed, the settings are cleared again, and the
 * previous directory is restored. ShippedTexts replaces the generated files with copies of the
 * real Deutsch and English ones.
 */
#include "programfixture.h"

#include <QDir>
#include <QFile>

#include "core/appdir.h"
#include "core/constants.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "support/accessibleaudit.h"
#include "ui/mainwindow.h"

namespace {
QString app()
{
    return QLatin1String(Product::SettingsApp);
}

void clearSettings()
{
    // Deletes the program's three settings sections, so values stored by one test do not reach the
    // next.
    for (const char *section : {Section::Tools, Section::Settings, Section::IEReg})
        DeleteSetting(app(), QLatin1String(section), {}, false, true);
}
} // namespace

void ProgramFixture::SetUp()
{
    // Kept so TearDown can restore it and ShippedTexts can copy the real language files from it.
    previousAppDir = ApplicationDirectory();
    QDir().mkpath(appDir.path() + QStringLiteral("/vtlng"));
    SetApplicationDirectory(appDir.path());
    clearSettings();
    writeLanguage(QStringLiteral("Deutsch"));
}

void ProgramFixture::TearDown()
{
    // Every window a test leaves open names its inputs for screen readers.
    const QStringList unnamed = UnnamedInputsOfVisibleWindows();
    EXPECT_TRUE(unnamed.isEmpty()) << qPrintable(unnamed.join(QLatin1String("; ")));
    program.reset();
    clearSettings();
    SetApplicationDirectory(previousAppDir);
    LoadLanguageFile();
}

void ProgramFixture::writeLanguage(const QString &name, int lines)
{
    QFile file(appDir.path() + QStringLiteral("/vtlng/") + name + QStringLiteral(".vtlng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int k = 1; k <= lines; ++k) {
        // Text 134 carries its two counts, as the real one does.
        const QString extra = k == 134 ? QStringLiteral(" VAR1/VAR2") : QString();
        file.write((name + u'-' + QString::number(k) + extra + QStringLiteral("\r\n")).toUtf8());
    }
}

bool ProgramFixture::start(const QStringList &arguments)
{
    // The callback stands in for ending the process: it only counts, so tests can check
    // processEnds.
    program = std::make_unique<Program>([this] { ++processEnds; });
    return program->Main(QStringList{QStringLiteral("vantrel")} + arguments);
}

MainWindow &ProgramFixture::window()
{
    return *program->mainWindow();
}

int ProgramFixture::shownCount(const QString &text) const
{
    return int(std::count_if(messages.shown.begin(), messages.shown.end(),
                             [&](const MessageRequest &r) { return r.text == text; }));
}

QObject *ProgramFixture::mainObject()
{
    return program->mainWindow();
}

void ShippedTexts::SetUp()
{
    ProgramFixture::SetUp();
    for (const char *language : {"Deutsch", "English"}) {
        const QString file = QStringLiteral("/vtlng/") + QLatin1String(language) + QStringLiteral(".vtlng");
        // Removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(appDir.path() + file);
        ASSERT_TRUE(QFile::copy(previousAppDir + file, appDir.path() + file));
    }
}

QString Stored(const char *section, const char *key)
{
    return GetSetting(app(), QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
}
