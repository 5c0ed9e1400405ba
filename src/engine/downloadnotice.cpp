/*
 * Builds the end-of-download question from language text, with the failure count and download
 * directory filled in and a warning icon when files failed, and opens that directory when the user
 * answers Yes.
 */
#include "engine/downloadnotice.h"

#include "core/langtext.h"
#include "core/messages.h"
#include "engine/engine.h"

void AskToOpenDownloadDirectory(Engine &engine)
{
    const int failed = engine.scan.FailedDownloads;
    QString text = WithNewlines(LangText(failed > 0 ? FailedDownloadsText : 127));
    // The count goes in first: a directory may hold "VAR" itself.
    text.replace(QLatin1String("VAR"), QString::number(failed)).replace(QLatin1String("SAVEDIR"), engine.OutputDir);
    const MsgIcon icon = failed > 0 ? MsgIcon::Exclamation : MsgIcon::Question;
    if (ShowMessage(text, icon, MsgButtons::YesNoCancel, 0, true) == MsgAnswer::Yes)
        engine.view().openDirectory(engine.OutputDir);
}
