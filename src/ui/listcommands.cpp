/*
 * Carries out the first menu's list and import commands through one file dialog setup. Each
 * command builds a FileChoice, chooseFile fills the program's file dialog from it and returns the
 * chosen path, and an empty path ends the command. Saving writes the found list and reports a
 * failed write with the path. Loading runs under a window-modal LoadProgress that the loader's
 * percent callback feeds, then showLoadedList sets the list's buttons. Importing a text file puts
 * the converted text into the address box, and importing favourites shows frmImportFav only after
 * its language texts apply.
 */
#include "ui/listcommands.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressDialog>

#include "core/appdir.h"
#include "core/langtext.h"
#include "core/messages.h"
#include "core/textfile.h"
#include "download/preview.h"
#include "engine/engine.h"
#include "lists/addressimport.h"
#include "lists/downloadlistfile.h"
#include "lists/importfavwindow.h"
#include "platform/filedialog.h"
#include "widgets/languagetexts.h"
#include "ui/mainwindow.h"
#include "widgets/modalwindow.h"
#include "widgets/viewstyle.h"

namespace {
// Language text numbers passed to LangText for the dialog titles and the message about a list that
// was not saved.
constexpr int LoadListText = 162;
constexpr int SaveListText = 163;
constexpr int ImportTxtText = 251;
constexpr int DownloadListNotSavedText = 253;

// What chooseFile needs for one dialog: save or open, the title's text number, the default
// extension, a filter written as "description|pattern", and the folder the dialog opens in.
struct FileChoice {
    bool save;
    int titleText;
    const char *defaultExt;
    const char *filter;
    QString initDir;
};

// Shown while a list loads for longer than a moment: the main window still repaints, but takes no
// second command until the load ends, so the window cannot be closed or escaped before that.
class LoadProgress : public QProgressDialog
{
public:
    LoadProgress(QWidget *owner, const QString &title, const QString &file) : QProgressDialog(owner)
    {
        setObjectName(QStringLiteral("ListLoadProgress"));
        setWindowTitle(title);
        setLabelText(file);
        // Without a cancel button the load cannot be stopped from this dialog.
        setCancelButton(nullptr);
        setWindowModality(Qt::WindowModal);
        // The dialog appears only when the load looks like it will take longer than 400 ms, so a
        // quick load never shows it.
        setMinimumDuration(400);
        setRange(0, 100);
        setValue(0);
    }

protected:
    // Ignoring close requests and the Escape key keeps the dialog up until the load calls reset.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Escape)
            QProgressDialog::keyPressEvent(event);
    }
};

// Turns a menu caption into a dialog title by dropping every '&' and "...", so a caption such as
// "&Open..." becomes "Open".
QString dialogTitle(int text)
{
    return LangText(text).remove(u'&').remove(QLatin1String("..."));
}

QString downloadListDirectory()
{
    const QString dir = WritableApplicationDirectory() + QLatin1String("/dllist/");
    // Where lists are kept, as an installer would have made it.
    QDir().mkpath(dir);
    return dir;
}

FileChoice listChoice(bool save)
{
    // Loading and saving share the dllist extension, the filter and the folder; only the title
    // text and the save flag differ.
    return {save, save ? SaveListText : LoadListText, "dllist", "Vantrel Download-Listen (*.dllist)|*.dllist",
            downloadListDirectory()};
}

// The chosen full path, or the empty text when nothing was chosen.
QString chooseFile(MainWindow &window, const FileChoice &choice)
{
    // Every listed field is set on each call, so none of them keeps a value from an earlier
    // command's use of the dialog.
    clsGSFileDialog &dialog = ProgramFileDialog();
    dialog.Flag_AllowMultiselect = false;
    dialog.Flag_Explorer = true;
    dialog.Flag_FileMustExist = true;
    dialog.DefaultExt = QLatin1String(choice.defaultExt);
    dialog.Flag_OverwritePrompt = true;
    dialog.DialogTitle = dialogTitle(choice.titleText);
    dialog.InitDir = choice.initDir;
    dialog.Filter = QLatin1String(choice.filter);
    if (choice.save)
        dialog.ShowSave(&window);
    else
        dialog.ShowOpen(&window);
    return dialog.filename();
}

// After a complete load the list's buttons follow its rows; a load that stopped leaves them as
// they were, unless it left the list empty, where nothing can be cleared or downloaded.
void showLoadedList(Engine &engine, ListLoad result)
{
    EngineView &view = engine.view();
    const bool empty = engine.found.count() == 0;
    // A stopped load that left 5 rows keeps both buttons as they were, while a stopped load that
    // left 0 rows disables both.
    if (result == ListLoad::Complete || empty) {
        view.setEnabled(Control::cmdClearList, !empty);
        view.setEnabled(Control::cmdGrab, !empty);
    }
    // File information is shown only for a load that completed and left at least one row.
    if (result == ListLoad::Complete && !empty)
        ShowFileInfo(engine, true);
}
} // namespace

void SaveListClicked(MainWindow &window)
{
    const QString path = chooseFile(window, listChoice(true));
    // A cancelled dialog and a successful save both return quietly; only a failed write reaches
    // the message.
    if (path.isEmpty() || SaveDownloadList(window.engine().found, path))
        return;
    // The placeholder VAR in the message text is replaced by the chosen path.
    ShowMessage(LangText(DownloadListNotSavedText).replace(QLatin1String("VAR"), path), MsgIcon::Exclamation);
}

void LoadListClicked(MainWindow &window)
{
    const QString path = chooseFile(window, listChoice(false));
    if (path.isEmpty())
        return;
    // The dialog takes the load command's title and shows only the file's name, without its
    // folder.
    LoadProgress progress(&window, dialogTitle(LoadListText), QFileInfo(path).fileName());
    const ListLoad result =
        LoadDownloadList(window.engine(), path, [&progress](int percent) { progress.setValue(percent); });
    // reset hides the dialog before the list's buttons change.
    progress.reset();
    // An unreadable file leaves the buttons and the file information untouched.
    if (result != ListLoad::Unreadable)
        showLoadedList(window.engine(), result);
}

void ImportTxtClicked(MainWindow &window)
{
    // Text files are chosen starting in the program folder, with a trailing slash, and not in the
    // list folder.
    const QString path =
        chooseFile(window, {false, ImportTxtText, "txt", "Textdateien (*.txt)|*.txt", ApplicationDirectory() + u'/'});
    QString text;
    // Nothing changes when the dialog is cancelled or the file cannot be read.
    if (path.isEmpty() || !ReadTextFile(path, &text))
        return;
    window.engine().view().setText(Control::txtURL, ImportedAddressText(text));
}

void ImportFavClicked(MainWindow &window)
{
    ImportFavWindow favourites(window.engine(), &window);
    // Registers the window under frmImportFav, so that applying that name's language texts calls
    // applyTexts on this window.
    RegisterLanguageTexts(QStringLiteral("frmImportFav"), &favourites,
                          [&favourites](bool) { favourites.applyTexts(); });
    // Applies the window's language texts and then the view style; it returns false when the texts
    // could not be applied, and the style is then left alone.
    const auto activate = [] {
        if (!ApplyLanguageTexts(QStringLiteral("frmImportFav"), false))
            return false;
        ApplyViewStyle();
        return true;
    };
    // The same step runs again each time the window reports that it was activated.
    QObject::connect(&favourites, &ImportFavWindow::activated, &favourites, activate);
    // If the first application fails, the window is never filled or shown.
    if (!activate())
        return;
    favourites.fillFavourites();
    ShowModal(favourites);
}
