/*
 * Carries the properties of the program's file dialog into a FileDialogRequest for the installed
 * DialogService and spreads its answer back over the output properties. ShowOpen and ShowSave both
 * run ShowFileDialog, which turns the flags into an option word and the "|"-separated filter into
 * pairs. A non-empty answer goes through takeChoice; an empty one counts as a cancel, with
 * CancelError in DlgError.
 */
#include "platform/filedialog.h"

#include <QFileInfo>

#include "platform/dialogservice.h"
#include "platform/shell.h"

namespace {
constexpr int MaxNameLength = 260;

// "Text (*.txt)|*.txt|All|*" as pairs; a description without its pattern is left out.
QList<QPair<QString, QString>> filterPairs(const QString &filter)
{
    QList<QPair<QString, QString>> pairs;
    if (filter.isEmpty())
        return pairs;
    const QStringList halves = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < halves.size(); i += 2)
        pairs.append({halves.at(i), halves.at(i + 1)});
    return pairs;
}
} // namespace

void clsDlgError::Clear()
{
    *this = clsDlgError();
}

quint32 clsGSFileDialog::optionWord() const
{
    // Each flag is paired with its bit, so Flag_OverwritePrompt and Flag_PathMustExist alone give
    // 0x2 | 0x800 = 0x802.
    const std::pair<bool, Option> bits[] = {
        {Flag_ReadOnly, ReadOnly},
        {Flag_OverwritePrompt, OverwritePrompt},
        {Flag_HideReadOnly, HideReadOnly},
        {Flag_NoChangeDir, NoChangeDir},
        {Flag_HelpButton, HelpButton},
        {Flag_NoValidate, NoValidate},
        {Flag_AllowMultiselect, AllowMultiselect},
        {Flag_PathMustExist, PathMustExist},
        {Flag_FileMustExist, FileMustExist},
        {Flag_CreatePrompt, CreatePrompt},
        {Flag_ShareAware, ShareAware},
        {Flag_NoReadOnlyReturn, NoReadOnlyReturn},
        {Flag_NoNetWorkButton, NoNetworkButton},
        {Flag_NoLongNames, NoLongNames},
        {Flag_Explorer, Explorer},
        {Flag_NoDereferenceLinks, NoDereferenceLinks},
        {Flag_LongNames, LongNames},
    };
    quint32 word = 0;
    for (const auto &[on, bit] : bits)
        if (on)
            word |= bit;
    return word;
}

void clsGSFileDialog::setFilename(const QString &name)
{
    m_filename = name.left(MaxNameLength);
}

void clsGSFileDialog::ShowOpen(QObject *owner)
{
    ShowFileDialog(owner, false);
}

void clsGSFileDialog::ShowSave(QObject *owner)
{
    ShowFileDialog(owner, true);
}

void clsGSFileDialog::ShowFileDialog(QObject *owner, bool save)
{
    // Reset before the dialog, so a cancel never leaves the previous choice's multi-select state
    // or error behind.
    m_multiSelect = false;
    m_error.Clear();
    FileDialogRequest request;
    request.save = save;
    request.owner = owner;
    request.title = DialogTitle;
    request.initDir = InitDir;
    request.fileName = m_filename;
    request.defaultExt = DefaultExt;
    request.filters = filterPairs(Filter);
    request.filterIndex = FilterIndex;
    request.options = optionWord();
    const FileDialogAnswer answer = Dialogs().showFileDialog(request);
    m_fileList.clear();
    if (!answer.files.isEmpty()) {
        takeChoice(answer.files);
        return;
    }
    // A cancel clears only the name; FileTitle and FilePath keep what the last choice left.
    m_filename.clear();
    m_error.Number = CancelError;
    m_error.Description = GetResourceString(int(CancelError), QStringLiteral("CMDLGDE.DLL"));
    m_error.Source = QStringLiteral("clsGSFileDialg.ShowFileDialog");
}

void clsGSFileDialog::takeChoice(const QStringList &files)
{
    // Without Flag_AllowMultiselect only the first file counts. For example, "/home/u/a.txt" gives
    // the title "a.txt" and the path "/home/u/", which is trimmed below to "/home/u".
    if (!Flag_AllowMultiselect || files.size() == 1) {
        m_filename = files.first();
        m_fileTitle = QFileInfo(m_filename).fileName();
        m_filePath = m_filename.left(m_filename.size() - m_fileTitle.size());
    } else {
        m_fileTitle.clear();
        m_filePath = QFileInfo(files.first()).path();
        for (const QString &file : files)
            m_fileList.append(QFileInfo(file).fileName());
        // Files "/d/a" and "/d/b" give the path "/d", the list a, b, and a filename of "/d", "a"
        // and "b" joined by NUL characters.
        m_filename = (QStringList{m_filePath} + m_fileList).join(QChar(u'\0'));
        m_multiSelect = true;
    }
    if (m_filePath.endsWith(u'/'))
        m_filePath.chop(1);
}

clsGSFileDialog &ProgramFileDialog()
{
    static clsGSFileDialog dialog;
    return dialog;
}
