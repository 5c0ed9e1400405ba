/*
 * Turns a typed directory text into a path from the root and makes sure that directory exists,
 * asking before creating it and reporting each failure with a language text through ShowMessage.
 */
#include "download/directorycheck.h"

#include <QDir>

#include "core/langtext.h"
#include "core/messages.h"
#include "download/filesystem.h"

namespace {
constexpr int DirectoryMissingText = 106;
constexpr int DirectoryUnusableText = 107;
constexpr int NotFromTheRootText = 264;
} // namespace

QString TypedDirectory(const QString &typed)
{
    QString dir = typed.trimmed();
    // "~/Pics" becomes the home path + "/Pics"; "~user" is not expanded and then fails the root
    // test.
    if (dir == QLatin1String("~") || dir.startsWith(QLatin1String("~/")))
        dir = QDir::homePath() + dir.mid(1);
    if (!dir.startsWith(u'/'))
        return QString();
    // Blanks before the closing "/" go as well: a name ending in a blank is never what was meant,
    // and the directory test would not find it.
    if (dir.size() > 1 && dir.endsWith(u'/'))
        dir = dir.chopped(1).trimmed();
    return dir;
}

std::optional<QString> CheckTypedDirectory(const QString &typed)
{
    const QString dir = TypedDirectory(typed);
    if (dir.isEmpty()) {
        // The message shows the typed text trimmed, since the path is empty here.
        const QString text = LangText(NotFromTheRootText).replace(QLatin1String("VAR"), typed.trimmed());
        ShowMessage(text, MsgIcon::Exclamation);
        return std::nullopt;
    }
    if (!ConfirmDirectory(dir))
        return std::nullopt;
    return dir;
}

bool ConfirmDirectory(const QString &dir)
{
    if (DirExists(dir))
        return true;
    const QString question = LangText(DirectoryMissingText).replace(QLatin1String("VAR"), dir);
    // Any answer but Yes, Cancel included, declines.
    if (ShowMessage(question, MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes)
        return false;
    MakeDirPath(dir);
    // Tested again rather than relying on MakeDirPath's outcome.
    if (DirExists(dir))
        return true;
    ShowMessage(LangText(DirectoryUnusableText), MsgIcon::Exclamation);
    return false;
}
