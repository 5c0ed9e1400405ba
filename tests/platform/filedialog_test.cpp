/*
 * Tests clsGSFileDialog against ScriptedDialogs, which records each request the dialog makes in
 * fileRequests and answers it with the next queued list of paths from files; with nothing queued
 * the answer is a cancel. Properties set before ShowOpen or ShowSave travel into a
 * FileDialogRequest, and flag members become bits of one option word. The chosen paths come back
 * split into filename, FileTitle, FilePath, FileList and MultiSelect, while DlgError carries the
 * cancel number and source. ProgramFileDialog hands out one shared dialog object.
 */
#include "platform/filedialog.h"

#include <gtest/gtest.h>

#include "support/qtprinters.h"
#include "support/scripteddialogs.h"

using namespace Qt::StringLiterals;

namespace {
class FileDialogTest : public ::testing::Test
{
protected:
    ScriptedDialogs dialogs;
    clsGSFileDialog dialog;
};

TEST_F(FileDialogTest, TheRequestCarriesEveryPropertyTheCallerSet)
{
    // The filter string alternates label and pattern, separated by '|': this one yields two pairs,
    // the second being "Alle" with "*".
    dialog.Filter = u"Vantrel Download-Listen (*.dllist)|*.dllist|Alle|*"_s;
    dialog.FilterIndex = 2;
    dialog.DialogTitle = u"Download-Liste laden"_s;
    dialog.InitDir = u"/app/dllist/"_s;
    dialog.DefaultExt = u"dllist"_s;
    dialog.setFilename(u"alt.dllist"_s);
    // These three flags give the three bits checked below: Explorer 0x80000, FileMustExist 0x1000
    // and OverwritePrompt 0x2, as the table in the next test pairs them.
    dialog.Flag_Explorer = dialog.Flag_FileMustExist = dialog.Flag_OverwritePrompt = true;
    dialog.ShowSave();

    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    const FileDialogRequest &r = dialogs.fileRequests.first();
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.title, u"Download-Liste laden"_s);
    EXPECT_EQ(r.initDir, u"/app/dllist/"_s);
    EXPECT_EQ(r.defaultExt, u"dllist"_s);
    EXPECT_EQ(r.fileName, u"alt.dllist"_s);
    EXPECT_EQ(r.filterIndex, 2);
    ASSERT_EQ(r.filters.size(), 2);
    EXPECT_EQ(r.filters.at(0).first, u"Vantrel Download-Listen (*.dllist)"_s);
    EXPECT_EQ(r.filters.at(0).second, u"*.dllist"_s);
    EXPECT_EQ(r.filters.at(1).second, u"*"_s);
    EXPECT_EQ(r.options, 0x80000u | 0x1000u | 0x2u);
}

TEST_F(FileDialogTest, EveryOptionAddsItsOwnBit)
{
    // Pointers to members let one loop set each flag alone on a fresh dialog and check its single
    // bit, while also setting it on the fixture's dialog.
    bool clsGSFileDialog::*const flags[] = {
        &clsGSFileDialog::Flag_ReadOnly,         &clsGSFileDialog::Flag_OverwritePrompt,
        &clsGSFileDialog::Flag_HideReadOnly,     &clsGSFileDialog::Flag_NoChangeDir,
        &clsGSFileDialog::Flag_HelpButton,       &clsGSFileDialog::Flag_NoValidate,
        &clsGSFileDialog::Flag_AllowMultiselect, &clsGSFileDialog::Flag_PathMustExist,
        &clsGSFileDialog::Flag_FileMustExist,    &clsGSFileDialog::Flag_CreatePrompt,
        &clsGSFileDialog::Flag_ShareAware,       &clsGSFileDialog::Flag_NoReadOnlyReturn,
        &clsGSFileDialog::Flag_NoNetWorkButton,  &clsGSFileDialog::Flag_NoLongNames,
        &clsGSFileDialog::Flag_Explorer,         &clsGSFileDialog::Flag_NoDereferenceLinks,
        &clsGSFileDialog::Flag_LongNames};
    // bits[i] is the word flags[i] alone must produce; the table skips 0x20, 0x40, 0x80, 0x400 and
    // 0x10000.
    const quint32 bits[] = {0x1,    0x2,    0x4,    0x8,     0x10,    0x100,   0x200,    0x800,   0x1000,
                            0x2000, 0x4000, 0x8000, 0x20000, 0x40000, 0x80000, 0x100000, 0x200000};
    quint32 all = 0;
    for (size_t i = 0; i < std::size(flags); ++i) {
        clsGSFileDialog one;
        one.*flags[i] = true;
        EXPECT_EQ(one.optionWord(), bits[i]) << i;
        dialog.*flags[i] = true;
        all |= bits[i];
    }
    // With every flag set the word is the OR of all bits, so no flag clears or shares another's
    // bit.
    EXPECT_EQ(dialog.optionWord(), all);
}

TEST_F(FileDialogTest, AChosenFileGivesItsPathTitleAndDirectory)
{
    dialogs.files.enqueue({u"/home/u/listen/a.dllist"_s});
    dialog.ShowOpen();
    EXPECT_EQ(dialog.filename(), u"/home/u/listen/a.dllist"_s);
    // FileTitle is the last path component and FilePath the directory above it without a trailing
    // slash.
    EXPECT_EQ(dialog.FileTitle(), u"a.dllist"_s);
    EXPECT_EQ(dialog.FilePath(), u"/home/u/listen"_s);
    EXPECT_FALSE(dialog.MultiSelect());
    EXPECT_EQ(dialog.DlgError().Number, 0);
}

TEST_F(FileDialogTest, AFileInTheRootGivesTheRootWithoutItsSlash)
{
    dialogs.files.enqueue({u"/a.txt"_s});
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileTitle(), u"a.txt"_s);
    // For "/a.txt" the directory is "/", and dropping its slash leaves the empty string.
    EXPECT_EQ(dialog.FilePath(), QString());
}

TEST_F(FileDialogTest, ACancelEmptiesTheNameEvenAfterAnEarlierChoice)
{
    dialogs.files.enqueue({u"/tmp/a.txt"_s});
    dialog.ShowOpen();
    ASSERT_EQ(dialog.filename(), u"/tmp/a.txt"_s);

    // Nothing is queued, so the scripted dialog cancels: the earlier name is emptied and
    // DlgError's Number becomes CancelError, which is 32755.
    dialog.ShowOpen();
    EXPECT_EQ(dialog.filename(), QString());
    EXPECT_EQ(dialog.DlgError().Number, clsGSFileDialog::CancelError);
    EXPECT_EQ(dialog.DlgError().Number, 32755);
    EXPECT_EQ(dialog.DlgError().Source, u"clsGSFileDialg.ShowFileDialog"_s);
    EXPECT_EQ(dialog.DlgError().Description, QString());
}

TEST_F(FileDialogTest, ANameLongerThan260CharactersIsCut)
{
    dialog.setFilename(QString(300, u'x'));
    // setFilename keeps at most 260 characters: 300 in, 260 out.
    EXPECT_EQ(dialog.filename().size(), 260);
}

TEST_F(FileDialogTest, AnEmptyFilterPassesNoFilterList)
{
    dialog.ShowOpen();
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_TRUE(dialogs.fileRequests.first().filters.isEmpty());
}

TEST_F(FileDialogTest, SeveralFilesGiveTheirNamesInOrderAndTheCommonDirectory)
{
    dialog.Flag_AllowMultiselect = true;
    dialogs.files.enqueue({u"/d/b.txt"_s, u"/d/a.txt"_s, u"/d/c.txt"_s});
    dialog.ShowOpen();
    EXPECT_TRUE(dialog.MultiSelect());
    EXPECT_EQ(dialog.FileList(), QStringList({u"b.txt"_s, u"a.txt"_s, u"c.txt"_s}));
    EXPECT_EQ(dialog.FilePath(), u"/d"_s);
    EXPECT_EQ(dialog.FileTitle(), QString());
    // A multiple choice packs the directory and then each name, NUL-separated in the order chosen,
    // into filename, and leaves FileTitle empty.
    EXPECT_EQ(dialog.filename(), u"/d\0b.txt\0a.txt\0c.txt"_s);

    // One file chosen in the same mode is an ordinary single choice.
    dialogs.files.enqueue({u"/d/b.txt"_s});
    dialog.ShowOpen();
    // MultiSelect follows how many files came back, not Flag_AllowMultiselect, which is still set
    // here.
    EXPECT_FALSE(dialog.MultiSelect());
    EXPECT_EQ(dialog.filename(), u"/d/b.txt"_s);
    EXPECT_TRUE(dialog.FileList().isEmpty());
}

TEST(ProgramFileDialog, IsOneObjectThatKeepsItsProperties)
{
    ProgramFileDialog().DefaultExt = u"txt"_s;
    // Each call returns the same object, so the DefaultExt set through one call is read back
    // through the next.
    EXPECT_EQ(&ProgramFileDialog(), &ProgramFileDialog());
    EXPECT_EQ(ProgramFileDialog().DefaultExt, u"txt"_s);
}
} // namespace
