/*
 * Tests registration of the menu and toolbar entries in the key store, read back through
 * ReadRegistryValue and through the raw text of the store file. Each entry's key is ExtensionsKey
 * followed by a GUID remembered in the IEReg settings. Registering makes a new GUID when the
 * remembered one is missing, unregistered or its key is gone. Unregistering deletes the values but
 * keeps the GUID. The fixture removes the store file before and after each test, so every case
 * starts with nothing registered. The last two tests drive the same work through command-line
 * switches, first in-process and then as a separate program with no display.
 */
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "browser/ieregistration.h"
#include "core/appdir.h"
#include "core/constants.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "platform/registry.h"
#include "programfixture.h"

namespace {
// ExtensionsKey is followed directly by the braced GUID.
QString entry(const QString &guid)
{
    return QLatin1String(ExtensionsKey) + guid;
}

QString value(const SettingKey &guid, const char *name)
{
    return ReadRegistryValue(entry(guid.value()), QLatin1String(name));
}

// Returns the raw store text, used to check the order of writes and that nothing stray remains.
QString storeText()
{
    QString text;
    ReadTextFile(RegistryStorePath(), &text);
    return text;
}

class IERegistration : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        QFile::remove(RegistryStorePath());
    }
    void TearDown() override
    {
        QFile::remove(RegistryStorePath());
        ProgramFixture::TearDown();
    }
};

TEST_F(IERegistration, CreateGUIDGivesTheRegistryForm)
{
    // Upper-case hex in groups of 8-4-4-4-12 inside braces: 38 characters in all, the length
    // checked at the end of this file.
    const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QString a = CreateGUID();
    EXPECT_TRUE(form.match(a).hasMatch()) << qPrintable(a);
    // Two calls must differ, so the GUID is neither fixed nor reused.
    EXPECT_NE(a, CreateGUID());
}

TEST_F(IERegistration, WithoutSettingsNothingIsRegistered)
{
    EXPECT_EQ(Stored(Section::IEReg, "UsedGUID_MenuBar"), QStringLiteral("<none>"));
    EXPECT_FALSE(IsIEMenuRegistered());
    EXPECT_FALSE(IsIEToolbarRegistered());
    // Removing what was never registered deletes nothing.
    UnregisterIEMenu();
    UnregisterIEToolbar();
    // Unregistering must not even create the store file.
    EXPECT_FALSE(QFile::exists(RegistryStorePath()));
}

TEST_F(IERegistration, EachEntryHasItsOwnValuesAndNoneOfTheOther)
{
    RegisterIEMenu();
    RegisterIEToolbar();
    EXPECT_TRUE(IsIEMenuRegistered());
    EXPECT_TRUE(IsIEToolbarRegistered());
    // The two entries must use distinct GUIDs, or their values would mix in one key.
    EXPECT_NE(Key::UsedGUID_MenuBar.value(), Key::UsedGUID_ToolBar.value());
    const QString dir = ApplicationDirectory();
    const struct {
        const SettingKey &guid;
        const char *name;
        QString expected;
    } cases[] = {
        {Key::UsedGUID_MenuBar, "CLSID", QStringLiteral("{1FBA04EE-3024-11d2-8F1F-0000F87ABD16}")},
        {Key::UsedGUID_MenuBar, "MenuText", QStringLiteral("&Vantrel starten")},
        {Key::UsedGUID_MenuBar, "MenuStatusBar",
         QStringLiteral("Startet Vantrel und übergibt die aktuell geöffnete Webseite.")},
        {Key::UsedGUID_MenuBar, "Exec", dir + QStringLiteral("/iestarter")},
        {Key::UsedGUID_MenuBar, "ButtonText", {}},
        {Key::UsedGUID_MenuBar, "Icon", {}},
        {Key::UsedGUID_MenuBar, "HotIcon", {}},
        {Key::UsedGUID_MenuBar, "Default Visible", {}},
        {Key::UsedGUID_ToolBar, "Default Visible", QStringLiteral("Yes")},
        {Key::UsedGUID_ToolBar, "ButtonText", QStringLiteral("Vantrel")},
        {Key::UsedGUID_ToolBar, "HotIcon", dir + QStringLiteral("/vtx.png")},
        {Key::UsedGUID_ToolBar, "Icon", dir + QStringLiteral("/vtx_sw.png")},
        {Key::UsedGUID_ToolBar, "CLSID", QStringLiteral("{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}")},
        {Key::UsedGUID_ToolBar, "Exec", dir + QStringLiteral("/iestarter")},
        {Key::UsedGUID_ToolBar, "MenuText", {}},
        {Key::UsedGUID_ToolBar, "MenuStatusBar", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(value(c.guid, c.name), c.expected);
    }
    // Written in the order of the table.
    EXPECT_TRUE(storeText().contains(QStringLiteral("]\nDefault Visible=Yes\nButtonText=Vantrel\nHotIcon=")));
    EXPECT_TRUE(storeText().contains(QStringLiteral("]\nCLSID={1FBA04EE-3024-11d2-8F1F-0000F87ABD16}\nMenuText=")));
}

TEST_F(IERegistration, RegisteringTwiceKeepsTheGUIDAndTheValues)
{
    RegisterIEToolbar();
    const QString guid = Key::UsedGUID_ToolBar.value();
    const QString before = storeText();
    // A second registration with the entry already present must leave the store unchanged, byte
    // for byte.
    RegisterIEToolbar();
    EXPECT_EQ(Key::UsedGUID_ToolBar.value(), guid);
    EXPECT_EQ(storeText(), before);
}

TEST_F(IERegistration, UnregisteringKeepsTheGUIDAndRegisteringAgainMakesAFreshOne)
{
    RegisterIEMenu();
    const QString old = Key::UsedGUID_MenuBar.value();
    UnregisterIEMenu();
    EXPECT_FALSE(IsIEMenuRegistered());
    EXPECT_EQ(Key::UsedGUID_MenuBar.value(), old);
    // The values are gone from the old key, even though the GUID is still remembered.
    EXPECT_EQ(ReadRegistryValue(entry(old), QStringLiteral("Exec")), QString());
    RegisterIEMenu();
    EXPECT_NE(Key::UsedGUID_MenuBar.value(), old);
    EXPECT_TRUE(IsIEMenuRegistered());
    // No section for the old GUID remains in the store after registering again.
    EXPECT_FALSE(storeText().contains(old));
}

TEST_F(IERegistration, AKeyDeletedBySomeoneElseGetsAFreshGUID)
{
    RegisterIEToolbar();
    const QString old = Key::UsedGUID_ToolBar.value();
    // Deleting the key directly stands in for removal from outside the program. The remembered
    // GUID is then no longer registered.
    DeleteRegistryKey(entry(old));
    EXPECT_FALSE(IsIEToolbarRegistered());
    RegisterIEToolbar();
    EXPECT_NE(Key::UsedGUID_ToolBar.value(), old);
}

TEST_F(IERegistration, TheSwitchesChangeTheKeyStoreAndEndWithoutAWindow)
{
    const QString before = storeText();
    for (const char *sw : {"-regtoolbar", "-regmenubar"}) {
        SCOPED_TRACE(sw);
        // start returns false for these switches, and no main window is made.
        EXPECT_FALSE(start({QLatin1String(sw)}));
        EXPECT_EQ(program->mainWindow(), nullptr);
        // These runs leave InstalledTo unset.
        EXPECT_EQ(Stored(Section::Settings, "InstalledTo"), QStringLiteral("<none>"));
        // Resetting the program object before the next switch lets each run start fresh.
        program.reset();
    }
    EXPECT_TRUE(IsIEToolbarRegistered());
    EXPECT_TRUE(IsIEMenuRegistered());
    const QString toolbar = Key::UsedGUID_ToolBar.value();
    for (const char *sw : {"-unregtoolbar", "-unregmenubar"}) {
        EXPECT_FALSE(start({QLatin1String(sw)}));
        program.reset();
    }
    EXPECT_FALSE(IsIEToolbarRegistered());
    EXPECT_FALSE(IsIEMenuRegistered());
    // After both removals, the store text equals the snapshot taken before, so unregistering
    // deletes exactly what registering added.
    EXPECT_EQ(storeText(), before);
    EXPECT_EQ(Key::UsedGUID_ToolBar.value(), toolbar);
}

// The program itself, as the browser's installer would run it: no display is needed, and the key
// store is left as it was apart from the remembered GUID.
TEST_F(IERegistration, TheProgramAddsAndRemovesTheToolbarButtonWithoutADisplay)
{
    const auto run = [](const char *sw) {
        QProcess vantrel;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With every display-related variable removed, any need for a display would show up as a
        // failed run.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        vantrel.setProcessEnvironment(env);
        vantrel.start(QStringLiteral(VANTREL_PROGRAM), {QLatin1String(sw)});
        // Allows up to 30 seconds for the separate process to finish.
        EXPECT_TRUE(vantrel.waitForFinished(30000)) << sw;
        EXPECT_EQ(vantrel.exitStatus(), QProcess::NormalExit) << sw;
        EXPECT_EQ(vantrel.exitCode(), 0) << sw;
    };
    const auto rememberedGuid = [] {
        // Read from the settings file itself, because another process wrote it.
        return QSettings(SettingsStorePath(QLatin1String(Product::SettingsApp)), QSettings::IniFormat)
            .value(QStringLiteral("IEReg/UsedGUID_ToolBar"))
            .toString();
    };
    const QString before = storeText();
    run("-regtoolbar");
    const QString guid = rememberedGuid();
    // 38 characters is the braced GUID form checked in CreateGUIDGivesTheRegistryForm.
    EXPECT_EQ(guid.size(), 38);
    EXPECT_TRUE(storeText().contains(u'[' + entry(guid) + QStringLiteral("]\nDefault Visible=Yes\n")));
    run("-unregtoolbar");
    EXPECT_EQ(storeText(), before);
    // Unregistering through the switch also keeps the remembered GUID.
    EXPECT_EQ(rememberedGuid(), guid);
}
} // namespace
