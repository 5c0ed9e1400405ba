/*
 * Installs itself as the dialog service while it lives; each call records its request before it
 * answers from the front of the matching queue.
 */
#include "support/scripteddialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    SetDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    SetDialogService(nullptr);
}

FileDialogAnswer ScriptedDialogs::showFileDialog(const FileDialogRequest &request)
{
    fileRequests.append(request);
    // An empty queue gives an empty list, which is a cancel.
    return {files.isEmpty() ? QStringList() : files.dequeue()};
}

QString ScriptedDialogs::browseForFolder(const FolderRequest &request)
{
    folderRequests.append(request);
    return folders.isEmpty() ? QString() : folders.dequeue();
}

void ScriptedDialogs::openDocument(const QString &target)
{
    opened.append(target);
}
