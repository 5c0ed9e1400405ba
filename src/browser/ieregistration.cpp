#include "browser/ieregistration.h"

#include <QDir>
#include <QList>
#include <QUuid>
#include <utility>

#include "browser/hostmanifests.h"
#include "core/appdir.h"
#include "core/settingkeys.h"
#include "platform/registry.h"

namespace {
using Values = QList<std::pair<QString, QString>>;

QString besideProgram(const char *file)
{
    return ApplicationDirectory() + u'/' + QLatin1String(file);
}

// The values in the order they are written. The two CLSIDs differ in the case of "11d2"; each entry
// keeps the spelling it has always been registered with.
Values menuValues()
{
    return {{QStringLiteral("CLSID"), QStringLiteral("{1FBA04EE-3024-11d2-8F1F-0000F87ABD16}")},
            {QStringLiteral("MenuText"), QStringLiteral("&Vantrel starten")},
            {QStringLiteral("MenuStatusBar"),
             QStringLiteral("Startet Vantrel und übergibt die aktuell geöffnete Webseite.")},
            {QStringLiteral("Exec"), besideProgram("iestarter")}};
}

Values toolbarValues()
{
    return {{QStringLiteral("Default Visible"), QStringLiteral("Yes")},
            {QStringLiteral("ButtonText"), QStringLiteral("Vantrel")},
            {QStringLiteral("HotIcon"), besideProgram("vtx.png")},
            {QStringLiteral("Icon"), besideProgram("vtx_sw.png")},
            {QStringLiteral("CLSID"), QStringLiteral("{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}")},
            {QStringLiteral("Exec"), besideProgram("iestarter")}};
}

struct Entry {
    const SettingKey &guid;
    Values (*values)();
};

const Entry Menu{Key::UsedGUID_MenuBar, menuValues};
const Entry Toolbar{Key::UsedGUID_ToolBar, toolbarValues};

// A missing GUID setting reads "anykey", a key that normally does not exist.
QString entryKey(const QString &guid)
{
    return QLatin1String(ExtensionsKey) + guid;
}

bool isRegistered(const Entry &entry)
{
    return !ReadRegistryValue(entryKey(entry.guid.value()), QStringLiteral("Exec")).isEmpty();
}

// An entry removed, or whose key someone else deleted, gets a fresh GUID. Either entry lets the
// browsers start the extension's host.
void registerEntry(const Entry &entry)
{
    const QString guid = isRegistered(entry) ? entry.guid.value() : CreateGUID();
    entry.guid.save(guid);
    for (const auto &[name, text] : entry.values())
        WriteRegistryString(entryKey(guid), name, text);
    WriteBrowserHostManifests(QDir::homePath());
}

void unregisterEntry(const Entry &entry)
{
    DeleteRegistryKey(entryKey(entry.guid.value()));
    if (!isRegistered(Menu) && !isRegistered(Toolbar))
        RemoveBrowserHostManifests(QDir::homePath());
}
} // namespace

bool IsIEMenuRegistered()
{
    return isRegistered(Menu);
}

bool IsIEToolbarRegistered()
{
    return isRegistered(Toolbar);
}

void RegisterIEMenu()
{
    registerEntry(Menu);
}

void RegisterIEToolbar()
{
    registerEntry(Toolbar);
}

void UnregisterIEMenu()
{
    unregisterEntry(Menu);
}

void UnregisterIEToolbar()
{
    unregisterEntry(Toolbar);
}

QString CreateGUID()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
