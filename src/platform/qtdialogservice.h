#pragma once

#include "platform/dialogservice.h"

// The window program's dialogs: Qt's own file dialog, centred on the screen, and the desktop's
// default programs. Installed for its lifetime.
class QtDialogService : public DialogService
{
public:
    QtDialogService();
    ~QtDialogService() override;
    FileDialogAnswer showFileDialog(const FileDialogRequest &request) override;
    QString browseForFolder(const FolderRequest &request) override;
    void openDocument(const QString &target) override;
};
