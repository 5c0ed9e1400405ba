#include "download/directorycheck.h"

#include "core/langtext.h"
#include "core/messages.h"
#include "download/filesystem.h"

namespace {
constexpr int DirectoryMissingText = 106;
constexpr int DirectoryUnusableText = 107;
} // namespace

bool ConfirmDirectory(const QString &dir)
{
    if (DirExists(dir))
        return true;
    const QString question = LangText(DirectoryMissingText).replace(QLatin1String("VAR"), dir);
    if (ShowMessage(question, MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes)
        return false;
    MakeDirPath(dir);
    if (DirExists(dir))
        return true;
    ShowMessage(LangText(DirectoryUnusableText), MsgIcon::Exclamation);
    return false;
}
