#include "platform/dialogservice.h"

namespace {
// Without a window front end nobody can answer a dialog: every dialog counts as cancelled.
class NoDialogs : public DialogService
{
public:
    FileDialogAnswer showFileDialog(const FileDialogRequest &) override { return {}; }
    QString browseForFolder(const FolderRequest &) override { return {}; }
    void openDocument(const QString &) override {}
};

NoDialogs fallback;
DialogService *installed = nullptr;
} // namespace

void SetDialogService(DialogService *service)
{
    installed = service;
}

DialogService &Dialogs()
{
    return installed ? *installed : fallback;
}
