#pragma once

#include <QList>
#include <QQueue>
#include <QStringList>

#include "platform/dialogservice.h"

// File dialogs, folder browsers and opened documents for tests: records every request and answers
// from a queue; an empty queue, or an empty entry, answers as a cancel. Installed for its lifetime.
class ScriptedDialogs : public DialogService
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    FileDialogAnswer showFileDialog(const FileDialogRequest &request) override;
    QString browseForFolder(const FolderRequest &request) override;
    void openDocument(const QString &target) override;

    // The full paths each coming file dialog chooses.
    QQueue<QStringList> files;
    // The folder each coming folder browser chooses.
    QQueue<QString> folders;

    QList<FileDialogRequest> fileRequests;
    QList<FolderRequest> folderRequests;
    QStringList opened;
};
