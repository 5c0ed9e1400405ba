#include "ui/folderchoice.h"

#include <QWidget>

#include "core/langtext.h"
#include "platform/folderdialog.h"

namespace {
constexpr int FolderCaptionText = 121;

cSHFolder &shFolder()
{
    static cSHFolder folder = [] {
        cSHFolder f;
        f.NewDialog = true;
        return f;
    }();
    return folder;
}
} // namespace

QString ChooseFolder(QWidget *parent, const QString &startDir, const QString &title)
{
    cSHFolder &folder = shFolder();
    // Taken at every use, so that the caption follows a change of language.
    folder.Caption = LangText(FolderCaptionText);
    folder.DefaultPath = startDir;
    return folder.BrowseForFolder(parent, title);
}
