#pragma once

#include <QString>
#include <QStringList>

class QObject;

// The error of the last file dialog. No caller reads it; it tells a cancel (CancelError) from a
// failure.
class clsDlgError
{
public:
    long Number = 0;
    QString Description;
    QString Source;
    long LastDllError = 0;
    QString HelpFile;
    long HelpContext = 0;

    void Clear();
};

// The file open and save dialog. Callers set the properties, call ShowOpen or ShowSave and read
// filename: the chosen full path, or empty when nothing was chosen. The program keeps one
// (ProgramFileDialog), so properties a caller does not set keep their values from the last use.
class clsGSFileDialog
{
public:
    // The error number that a cancelled dialog reports.
    static constexpr long CancelError = 32755;

    // Pairs of a description and a pattern, pairs and halves separated by "|".
    QString Filter;
    // 1-based number of the filter pair selected first.
    int FilterIndex = 1;
    QString DialogTitle;
    QString InitDir;
    QString DefaultExt;

    // The options; each adds its bit to the option word.
    bool Flag_ReadOnly = false;           // 0x1
    bool Flag_OverwritePrompt = false;    // 0x2
    bool Flag_HideReadOnly = false;       // 0x4
    bool Flag_NoChangeDir = false;        // 0x8
    bool Flag_HelpButton = false;         // 0x10
    bool Flag_NoValidate = false;         // 0x100
    bool Flag_AllowMultiselect = false;   // 0x200
    bool Flag_PathMustExist = false;      // 0x800
    bool Flag_FileMustExist = false;      // 0x1000
    bool Flag_CreatePrompt = false;       // 0x2000
    bool Flag_ShareAware = false;         // 0x4000
    bool Flag_NoReadOnlyReturn = false;   // 0x8000
    bool Flag_NoNetWorkButton = false;    // 0x20000
    bool Flag_NoLongNames = false;        // 0x40000
    bool Flag_Explorer = false;           // 0x80000
    bool Flag_NoDereferenceLinks = false; // 0x100000
    bool Flag_LongNames = false;          // 0x200000

    enum Option : quint32 {
        ReadOnly = 0x1,
        OverwritePrompt = 0x2,
        HideReadOnly = 0x4,
        NoChangeDir = 0x8,
        HelpButton = 0x10,
        NoValidate = 0x100,
        AllowMultiselect = 0x200,
        PathMustExist = 0x800,
        FileMustExist = 0x1000,
        CreatePrompt = 0x2000,
        ShareAware = 0x4000,
        NoReadOnlyReturn = 0x8000,
        NoNetworkButton = 0x20000,
        NoLongNames = 0x40000,
        Explorer = 0x80000,
        NoDereferenceLinks = 0x100000,
        LongNames = 0x200000,
    };
    // The OR of the bits of every option that is on.
    quint32 optionWord() const;

    // In: the name put into the name field, cut to its first 260 characters. Out: the chosen
    // full path; empty after a cancel. With several files: the directory and the names, each
    // followed by a NUL character but the last.
    QString filename() const { return m_filename; }
    void setFilename(const QString &name);
    // Out: the chosen file's name without its directory; empty when several were chosen.
    QString FileTitle() const { return m_fileTitle; }
    // Out: the directory of the chosen file or files, without a trailing "/".
    QString FilePath() const { return m_filePath; }
    bool MultiSelect() const { return m_multiSelect; }
    // Out: the chosen names without directory when several were chosen.
    QStringList FileList() const { return m_fileList; }
    const clsDlgError &DlgError() const { return m_error; }

    // Show the dialog over the owner window (nullptr: the active window).
    void ShowOpen(QObject *owner = nullptr);
    void ShowSave(QObject *owner = nullptr);

private:
    void ShowFileDialog(QObject *owner, bool save);
    void takeChoice(const QStringList &files);

    QString m_filename;
    QString m_fileTitle;
    QString m_filePath;
    bool m_multiSelect = false;
    QStringList m_fileList;
    clsDlgError m_error;
};

// The program's one file dialog, created on first use.
clsGSFileDialog &ProgramFileDialog();
