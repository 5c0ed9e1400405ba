/*
 * Drives the program's single folder browser, made once with NewDialog on, and checks a typed
 * download directory before it goes into the box, the settings and the engine.
 */
#include "widgets/folderchoice.h"

#include <QLineEdit>
#include <QWidget>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "download/directorycheck.h"
#include "engine/engine.h"
#include "platform/folderdialog.h"

namespace {
constexpr int FolderCaptionText = 121;

cSHFolder &shFolder()
{
    // Built on first use and kept, so its settings last from one call to the next.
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

bool UseTypedDirectory(QLineEdit *box, Engine &engine)
{
    const std::optional<QString> dir = CheckTypedDirectory(box->text());
    // On refusal the box, the setting and the engine are left as they were.
    if (!dir)
        return false;
    box->setText(*dir);
    Key::OutputDir.save(*dir);
    engine.OutputDir = *dir;
    return true;
}
