/*
 * Builds, writes and removes the native messaging manifests, and locates the files the program
 * ships. WriteBrowserHostManifests builds one manifest for each installed family and writes it
 * into each of that family's folders. RemoveBrowserHostManifests walks the folders of every
 * family, installed or not, so manifests left by a family that has since gone are removed too.
 * Both get their paths from manifestFiles, so a file is removed under the same name it was written
 * with.
 */
#include "browser/hostmanifests.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/appdir.h"

namespace {
QString manifestName()
{
    // The name is joined to ".json" at compile time by literal concatenation, using the same macro
    // as the manifest's "name" field.
    return QLatin1String(VANTREL_BROWSER_HOST_NAME ".json");
}

// The folders of a family that hold manifests, each with the manifest's file.
QStringList manifestFiles(BrowserFamily family, const QString &home)
{
    QStringList files;
    for (const QString &dir : NativeMessagingDirectories(family, home))
        files.append(dir + u'/' + manifestName());
    return files;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open
    // or a short write therefore leaves any earlier manifest as it was, and nothing is reported.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

// The manifest's folder and the browser's folder above it, as far as they are empty: registration
// made them where the browser had not.
void removeEmptyFolders(const QString &manifestDir)
{
    QDir dir(manifestDir);
    // At most two levels go: the manifest's folder, then its parent. Hidden and system entries
    // count as content, so a folder that holds only a dot file stays.
    for (int level = 0; level < 2 && dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
         ++level) {
        const QString name = dir.dirName();
        // cdUp moves to the parent before rmdir removes the child by name, and the next pass
        // checks the parent for emptiness. If either step fails, the walk stops.
        if (!dir.cdUp() || !dir.rmdir(name))
            return;
    }
}
} // namespace

QString ShippedExtensionDirectory()
{
    return ApplicationDirectory() + QLatin1String("/browser-extension");
}

QString ShippedFirefoxExtension()
{
    return ApplicationDirectory() + QLatin1String("/vantrel.xpi");
}

QString BrowserHostProgram()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = dir + QLatin1String("/vantrel-browser-host");
    // A host beside the executable wins. Otherwise the path is built from the helper path given at
    // compile time, and cleanPath folds away any ".." segments in it.
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(dir + QLatin1String("/" VANTREL_HELPERS_FROM_BIN "/vantrel-browser-host"));
}

bool IsBrowserFamilyInstalled(BrowserFamily family, const QString &home)
{
    for (const QString &program : BrowserPrograms(family))
        if (!QStandardPaths::findExecutable(program).isEmpty())
            return true;
    // A profile root counts only when it is a directory, not a plain file of that name.
    for (const QString &root : ProfileRootsOf(family, home))
        if (QFileInfo(root).isDir())
            return true;
    return false;
}

QByteArray BrowserHostManifest(BrowserFamily family)
{
    QJsonObject manifest{{QStringLiteral("name"), QStringLiteral(VANTREL_BROWSER_HOST_NAME)},
                         {QStringLiteral("description"), QStringLiteral("Vantrel")},
                         {QStringLiteral("path"), BrowserHostProgram()},
                         {QStringLiteral("type"), QStringLiteral("stdio")}};
    // One family allows the extension by its id, every other family by a chrome-extension origin
    // with a trailing slash.
    if (family == BrowserFamily::Firefox)
        manifest.insert(QStringLiteral("allowed_extensions"), QJsonArray{QStringLiteral(VANTREL_EXTENSION_GECKO_ID)});
    else
        manifest.insert(QStringLiteral("allowed_origins"),
                        QJsonArray{QStringLiteral("chrome-extension://" VANTREL_EXTENSION_CHROMIUM_ID "/")});
    return QJsonDocument(manifest).toJson(QJsonDocument::Indented);
}

QStringList BrowserHostManifestFiles(const QString &home)
{
    QStringList files;
    for (BrowserFamily family : BrowserFamilies)
        files += manifestFiles(family, home);
    return files;
}

void WriteBrowserHostManifests(const QString &home)
{
    for (BrowserFamily family : BrowserFamilies) {
        // A family that is not installed is skipped, so writeFile never creates folders for it.
        if (!IsBrowserFamilyInstalled(family, home))
            continue;
        const QByteArray manifest = BrowserHostManifest(family);
        for (const QString &file : manifestFiles(family, home))
            writeFile(file, manifest);
    }
}

void RemoveBrowserHostManifests(const QString &home)
{
    for (const QString &file : BrowserHostManifestFiles(home)) {
        // Folders are pruned only after a successful remove, so folders whose manifest was already
        // missing are left alone.
        if (QFile::remove(file))
            removeEmptyFolders(QFileInfo(file).path());
    }
}
