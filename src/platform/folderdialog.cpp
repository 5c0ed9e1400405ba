/*
 * Passes the browser's properties to the installed DialogService and keeps the chosen folder's
 * last name. MatchesValidFolder is the ValidFolder test, done as a case-insensitive prefix check.
 */
#include "platform/folderdialog.h"

#include <QFileInfo>

#include "platform/dialogservice.h"

QString cSHFolder::BrowseForFolder(QObject *parent, const QString &title)
{
    FolderRequest request;
    request.owner = parent;
    request.caption = Caption;
    request.title = title;
    request.defaultPath = DefaultPath;
    request.validFolder = ValidFolder;
    request.newFolders = NewDialog;
    const QString chosen = Dialogs().browseForFolder(request);
    // After a cancel, DisplayName keeps the previous name; "/" has no last component and is shown
    // whole.
    if (!chosen.isEmpty()) {
        const QString name = QFileInfo(chosen).fileName();
        m_displayName = name.isEmpty() ? chosen : name;
    }
    return chosen;
}

bool MatchesValidFolder(const QString &path, const QString &validFolder)
{
    return validFolder.isEmpty() || path.startsWith(validFolder, Qt::CaseInsensitive);
}
