/*
 * Tests for the list commands in the main window's menu: saving, loading and text import of the
 * found list, plus the favourites entry. Each test starts the program itself, then triggers menu
 * actions by object name; the scripted file dialog either returns a queued path or, with nothing
 * queued, cancels. The engine's found list is filled by adding rows, scanning or loading, and is
 * then checked through its count, selection, saved files and the address box.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "core/appdir.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "download/downloaddriver.h"
#include "engine/engine.h"
#include "platform/filedialog.h"
#include "programfixture.h"
#include "scan/scandriver.h"
#include "support/fixturesite.h"
#include "support/qtprinters.h"
#include "support/scriptedwindows.h"
#include "ui/mainwindow.h"

namespace {
class ListCommands : public ProgramFixture
{
protected:
    // Settings are stored before any test calls start(), so the program reads them when it starts.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // With the wizard off, start() does not open it.
        Key::RunWizard.save(0);
        Key::Notify.save(0);
    }
    void trigger(const char *entry) { child<QAction>(QLatin1String(entry))->trigger(); }
    QString file(const char *name) const { return files.path() + u'/' + QLatin1String(name); }
    // An ASSERT here ends only this helper, not the calling test, so a failed open leaves the test
    // running with the file missing.
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    Engine &engine() { return program->engine(); }
    void add(const char *address)
    {
        // Each row gets the same page and the text "7"; only the address differs between calls.
        const FoundFile f{QLatin1String(address), QStringLiteral("http://h/p.htm"), QStringLiteral("7"), {}, {}};
        engine().found.appendRow(f, f.Address, true);
    }

    QTemporaryDir files;
};

// Texts 162, 163 and 251 carry the menu's "&" and "...", which the dialog titles leave out.
TEST_F(ListCommands, TheDialogsAskWithTheMenusCaptionsAndTheListsOwnSettings)
{
    QFile language(appDir.path() + QStringLiteral("/vtlng/Deutsch.vtlng"));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    for (int k = 1; k <= TestLanguageLines; ++k) {
        // Only these three lines carry "&" and "..."; every other line is "T" plus its number, so
        // a wrong text index shows up in the title.
        const QString text = k == 162   ? QStringLiteral("Liste &laden...")
                             : k == 163 ? QStringLiteral("Liste &speichern")
                             : k == 251 ? QStringLiteral("Aus &Textdatei...")
                                        : QStringLiteral("T%1").arg(k);
        language.write((text + QStringLiteral("\r\n")).toUtf8());
    }
    language.close();
    ASSERT_TRUE(start());
    trigger("ml_SaveList");
    trigger("ml_LoadList");
    trigger("ml_ImportTxt");
    // No path is queued, so each of the three dialogs is cancelled and only its request is
    // recorded, in trigger order: save, load, import.
    ASSERT_EQ(dialogs.fileRequests.size(), 3);
    const QString lists = WritableApplicationDirectory() + QStringLiteral("/dllist/");
    const struct {
        bool save;
        const char *title, *ext, *filter;
        QString initDir;
    } expected[] = {
        {true, "Liste speichern", "dllist", "Vantrel Download-Listen (*.dllist)", lists},
        {false, "Liste laden", "dllist", "Vantrel Download-Listen (*.dllist)", lists},
        {false, "Aus Textdatei", "txt", "Textdateien (*.txt)", ApplicationDirectory() + u'/'},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const FileDialogRequest &r = dialogs.fileRequests.at(i);
        EXPECT_EQ(r.save, expected[i].save);
        EXPECT_EQ(r.title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(r.defaultExt, QLatin1String(expected[i].ext));
        ASSERT_EQ(r.filters.size(), 1);
        EXPECT_EQ(r.filters.first().first, QLatin1String(expected[i].filter));
        EXPECT_EQ(r.initDir, expected[i].initDir);
        // All three requests use the same option flags, including the save dialog.
        EXPECT_EQ(r.options, quint32(clsGSFileDialog::Explorer | clsGSFileDialog::FileMustExist |
                                     clsGSFileDialog::OverwritePrompt));
    }
    // The list directory exists after the commands run, even though every dialog was cancelled.
    EXPECT_TRUE(QDir(lists).exists());
}

TEST_F(ListCommands, CancellingChangesNothing)
{
    ASSERT_TRUE(start());
    add("http://h/a.jpg");
    child<QLineEdit>(QStringLiteral("txtURL"))->setText(QStringLiteral("http://h/"));
    trigger("ml_SaveList");
    trigger("ml_LoadList");
    trigger("ml_ImportTxt");
    // With every dialog cancelled, the row added above, the address box and the list directory are
    // unchanged, and no message appears.
    EXPECT_EQ(engine().found.count(), 1);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), QStringLiteral("http://h/"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(QDir(WritableApplicationDirectory() + QStringLiteral("/dllist")).isEmpty());
}

TEST_F(ListCommands, ASaveThatFailsSaysSo)
{
    ASSERT_TRUE(start());
    add("http://h/a.jpg");
    // The folder "fehlt" is never created, so the save cannot open its file and reports text 253
    // with the full path in place of "VAR".
    const QString target = file("fehlt/liste.dllist");
    dialogs.files.enqueue({target});
    trigger("ml_SaveList");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, LangText(253).replace(QLatin1String("VAR"), target));
    EXPECT_EQ(messages.shown.first().icon, MsgIcon::Exclamation);
}

TEST_F(ListCommands, ALoadedListEnablesItsButtonsAndAnEmptyOneDisablesThem)
{
    ASSERT_TRUE(start());
    // Each line holds star-separated fields and ends in CRLF; the empty file below holds a single
    // line break.
    write("zwei.dllist", "http://h/a.jpg*5*http://h/p.htm*1*2\r\nhttp://h/b.jpg*6*http://h/p.htm*1*2\r\n");
    write("leer.dllist", "\r\n");
    auto *grab = child<QPushButton>(QStringLiteral("cmdGrab"));
    auto *clear = child<QPushButton>(QStringLiteral("cmdClearList"));
    dialogs.files.enqueue({file("zwei.dllist")});
    trigger("ml_LoadList");
    EXPECT_EQ(engine().found.count(), 2);
    // Every loaded row comes back selected, so both buttons turn on.
    EXPECT_EQ(engine().found.selectedCount(), 2);
    EXPECT_TRUE(grab->isEnabled());
    EXPECT_TRUE(clear->isEnabled());

    dialogs.files.enqueue({file("leer.dllist")});
    trigger("ml_LoadList");
    // Loading the empty list replaces the two rows with none, and both buttons turn off again.
    EXPECT_EQ(engine().found.count(), 0);
    EXPECT_FALSE(grab->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
}

TEST_F(ListCommands, TheTextImportFillsTheAddressBoxWithTheLines)
{
    ASSERT_TRUE(start());
    write("crlf.txt", "http://a/\r\nhttp://b/\r\nhttp://c/\r\n");
    write("lf.txt", "http://a/\nhttp://b/\nhttp://c/");
    auto *address = child<QLineEdit>(QStringLiteral("txtURL"));
    dialogs.files.enqueue({file("crlf.txt")});
    trigger("ml_ImportTxt");
    // Each line ends up followed by ";", so the CRLF file's final line break leaves a trailing ";"
    // while the LF file without a final break leaves none.
    EXPECT_EQ(address->text(), QStringLiteral("http://a/;http://b/;http://c/;"));
    dialogs.files.enqueue({file("lf.txt")});
    trigger("ml_ImportTxt");
    EXPECT_EQ(address->text(), QStringLiteral("http://a/;http://b/;http://c/"));
    // A path that does not exist leaves the box as the previous import set it.
    dialogs.files.enqueue({file("fehlt.txt")});
    trigger("ml_ImportTxt");
    EXPECT_EQ(address->text(), QStringLiteral("http://a/;http://b/;http://c/"));
}

// Editors that save "Unicode" put a byte-order mark first; the text behind it is what counts.
TEST_F(ListCommands, TheTextImportReadsWhatTheByteOrderMarkSays)
{
    ASSERT_TRUE(start());
    auto *address = child<QLineEdit>(QStringLiteral("txtURL"));
    const QString lines = QStringLiteral("http://a/\r\nhttp://\u00e4/\r\n");
    const struct {
        const char *name;
        QStringConverter::Encoding encoding;
    } cases[] = {{"le.txt", QStringConverter::Utf16LE},
                 {"be.txt", QStringConverter::Utf16BE},
                 {"utf8.txt", QStringConverter::Utf8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringEncoder encoder(c.encoding, QStringEncoder::Flag::WriteBom);
        write(c.name, encoder.encode(lines));
        // The box is cleared first, so each case shows only its own import.
        address->clear();
        dialogs.files.enqueue({file(c.name)});
        trigger("ml_ImportTxt");
        EXPECT_EQ(address->text(), QStringLiteral("http://a/;http://\u00e4/;"));
    }
}

TEST_F(ListCommands, AScansListLoadedInAFreshStartDownloadsTheSameFiles)
{
    FixtureSite site;
    ASSERT_TRUE(start());
    child<QLineEdit>(QStringLiteral("txtURL"))->setText(site.url(QStringLiteral("/index.htm")));
    ScanAddresses(engine());
    ASSERT_GE(engine().found.count(), 3);
    QList<FoundFile> scanned;
    // The scanned records are kept so the reloaded list can be compared field by field after the
    // restart.
    for (int i = 0; i < engine().found.count(); ++i)
        scanned.append(engine().found.record(i));
    dialogs.files.enqueue({file("scan.dllist")});
    trigger("ml_SaveList");
    // Resetting the program makes the load below run in a freshly started program that holds none
    // of the scan's state.
    program.reset();

    ASSERT_TRUE(start());
    dialogs.files.enqueue({file("scan.dllist")});
    trigger("ml_LoadList");
    QList<FoundFile> loaded;
    for (int i = 0; i < engine().found.count(); ++i)
        loaded.append(engine().found.record(i));
    EXPECT_EQ(loaded, scanned);
    EXPECT_EQ(engine().found.selectedCount(), int(scanned.size()));

    QTemporaryDir out;
    engine().OutputDir = out.path();
    // Here the files land directly in OutputDir under their last path segment, with no host
    // subdirectory.
    const DownloadSummary summary = DownloadSelected(engine());
    EXPECT_EQ(summary.loaded, int(scanned.size()));
    for (const FoundFile &f : scanned)
        for (const FixtureSite::Picture &p : FixtureSite::pictures())
            if (site.pictureUrl(p) == f.Address) {
                SCOPED_TRACE(p.path.toStdString());
                QFile saved(out.path() + u'/' + p.path.section(u'/', -1));
                ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
                EXPECT_EQ(saved.readAll(), FixtureSite::PictureBody(p.path, p.size));
            }
    // The program's kept-alive connections go before the servers stop, which would wait for them.
    program.reset();
}

TEST_F(ListCommands, TheFavouritesEntryShowsTheFavouritesWindowModally)
{
    ASSERT_TRUE(start());
    // The script only records the window's title; the shown list confirms the favourites window
    // was opened by its name.
    ScriptedWindows windows;
    QString caption;
    windows.scripts.enqueue([&caption](QDialog &d) { caption = d.windowTitle(); });
    trigger("ml_ImportFav");
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmImportFav")});
    EXPECT_EQ(caption, QStringLiteral("Deutsch-176"));
}
} // namespace
