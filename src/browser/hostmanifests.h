#pragma once

#include <QString>
#include <QStringList>

#include "platform/browserprofiles.h"

// The manifests through which the browsers find Vantrel's native messaging host for its extension:
// one file per family in each of the family's per-user folders, naming the host by its absolute
// path and allowing only Vantrel's extension to start it. Registration of the toolbar button or the
// menu entry writes them; they go when neither is registered.

// The extension as the program ships it beside its data: the folder the Chromium family loads, and
// the package for Firefox.
QString ShippedExtensionDirectory();
QString ShippedFirefoxExtension();

// The host program: beside the window program in a build tree, among the installation's helper
// programs otherwise.
QString BrowserHostProgram();
// A family counts as installed when one of its programs is on the search path or one of its
// profile roots exists.
bool IsBrowserFamilyInstalled(BrowserFamily family, const QString &home);
// The manifest's text for a family.
QByteArray BrowserHostManifest(BrowserFamily family);
// The manifest files of every family, installed or not.
QStringList BrowserHostManifestFiles(const QString &home);

// Writes the manifest into every folder of every installed family, making missing folders.
void WriteBrowserHostManifests(const QString &home);
// Removes the manifests of every family, and the folders that held only them.
void RemoveBrowserHostManifests(const QString &home);
