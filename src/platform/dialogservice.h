#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;

// What a file dialog is asked to show.
struct FileDialogRequest {
    bool save = false;
    // The window that owns the dialog; nullptr for the active window.
    QObject *owner = nullptr;
    QString title;
    QString initDir;
    // The name put into the name field.
    QString fileName;
    // Added when the user types a name without an extension.
    QString defaultExt;
    // Pairs of a description and a pattern ("Textdateien (*.txt)", "*.txt").
    QList<QPair<QString, QString>> filters;
    // 1-based number of the filter selected first.
    int filterIndex = 1;
    // The OR of the option bits of clsGSFileDialog.
    quint32 options = 0;
};

// The chosen files with their full paths; empty after a cancel.
struct FileDialogAnswer {
    QStringList files;
};

// What the folder browser is asked to show.
struct FolderRequest {
    QObject *owner = nullptr;
    // The window caption.
    QString caption;
    // The text above the folder tree.
    QString title;
    // The folder selected first.
    QString defaultPath;
    // While set, only folders whose path begins with it (ignoring case) can be chosen.
    QString validFolder;
    // The dialog may create new folders.
    bool newFolders = false;
};

// Every file dialog, folder browser and document opened for the user goes through the one
// installed DialogService: the window program shows real dialogs, tests script the answers, and
// without a service nothing is chosen and nothing opened.
class DialogService
{
public:
    virtual ~DialogService() = default;
    virtual FileDialogAnswer showFileDialog(const FileDialogRequest &request) = 0;
    // The chosen folder, or the empty text after a cancel.
    virtual QString browseForFolder(const FolderRequest &request) = 0;
    // Opens a file, a web address or a "mailto:" address with the desktop's default program.
    virtual void openDocument(const QString &target) = 0;
};

// Installs the service; nullptr restores the fallback, which chooses nothing and opens nothing.
void SetDialogService(DialogService *service);
DialogService &Dialogs();
