#pragma once

#include <QString>

// The browser's toolbar button and menu entry that start the program with the open page (through
// the starter "iestarter" beside the program). Each is a per-user extension key of the key store
// under a GUID of its own, which the settings remember (section "IEReg"); while either is
// registered, the browsers find the host of Vantrel's extension (browser/hostmanifests). Every
// failure is silent: an entry that could not be written is simply missing.

// The key under which every extension entry lives, followed by the entry's GUID.
inline constexpr char ExtensionsKey[] = "Software\\Microsoft\\Internet Explorer\\Extensions\\";

// True when the entry's key, under the remembered GUID, has a non-empty "Exec" value.
bool IsIEMenuRegistered();
bool IsIEToolbarRegistered();
// Writes the entry: under the remembered GUID while it is registered, otherwise under a new one.
void RegisterIEMenu();
void RegisterIEToolbar();
// Deletes the entry's key; the remembered GUID stays.
void UnregisterIEMenu();
void UnregisterIEToolbar();
// A new GUID in registry form: 38 characters, upper-case hexadecimal digits in braces.
QString CreateGUID();
