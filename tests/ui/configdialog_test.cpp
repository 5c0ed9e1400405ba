/*
 * Tests the settings dialog frmConfig through ConfigDialogFixture. Most tests call open() to build
 * the dialog from the stored keys, change controls, press Apply, OK or Cancel, and then read back
 * the keys, the store, the engine and the messages shown. The fixture's message and folder fakes
 * answer from queues that are filled before the click that asks. The tests cover loading and bad
 * stored values, how dependent controls follow one another, which changes enable Apply, the checks
 * and creation of the output directory, browser registration, the filter bar texts, and how the
 * menu and a failed download open the dialog.
 */
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include "browser/ieregistration.h"
#include "configdialogfixture.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "download/downloaddriver.h"
#include "engine/engine.h"
#include "support/qtprinters.h"
#include "support/scriptedwindows.h"
#include "ui/configdialog.h"
#include "ui/mainbackground.h"
#include "ui/mainwindow.h"

namespace {
class ConfigDialogTest : public ConfigDialogFixture
{
protected:
    // Finds a control by object name. If it is missing, the test fails but still gets the null
    // pointer, so later lines must not use the result when a control might be absent.
    template <typename T> T *control(const char *name)
    {
        T *found = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QCheckBox *box(const char *name) { return control<QCheckBox>(name); }
    QPushButton *button(const char *name) { return control<QPushButton>(name); }
    bool applyEnabled() { return button("cmdApply")->isEnabled(); }
};

// The check boxes with their keys; stored as the opposite of each default.
const struct {
    const char *box;
    const SettingKey *key;
} Boxes[] = {
    {"chkNotify(0)", &Key::Notify},
    {"chkNotify(1)", &Key::NotifyAfterScan},
    {"chkQuit(0)", &Key::Quit0},
    {"chkQuit(1)", &Key::Quit1},
    {"chkNewDir", &Key::CreateNewDir},
    {"chkNewSubDir", &Key::CreateNewSubDir},
    {"chkResetBar", &Key::ResetBar},
    {"chkRunWizard", &Key::RunWizard},
    {"chkFingerFiles", &Key::DontFingerFiles},
    {"chkModernPages", &Key::ModernPages},
    {"chkDontSaveURLs", &Key::DontSaveURL},
    {"chkFilter", &Key::Filter},
};

// Values are saved after start() and before open(), so the dialog reads them from the store. Each
// box is stored as the opposite of its default and must show that value.
TEST_F(ConfigDialogTest, OpeningLoadsEveryControlFromTheStore)
{
    ASSERT_TRUE(start());
    for (const auto &b : Boxes)
        b.key->save(b.key->defaultValue() == QLatin1String("1") ? 0 : 1);
    Key::SameName.save(2);
    Key::FileFormatProfile.save(3);
    Key::SupportedFormats(3)->save(QStringLiteral("|mp3|ogg"));
    Key::BG.save(2);
    Key::View.save(1);
    Key::scrFilterH.save(-120);
    Key::scrFilterMax.save(-700);
    Key::FilterKeywords.save(QStringLiteral("thumb, small"));
    Key::Connections.save(7);
    open();

    for (const auto &b : Boxes) {
        SCOPED_TRACE(b.box);
        EXPECT_EQ(box(b.box)->isChecked(), b.key->defaultValue() != QLatin1String("1"));
    }
    EXPECT_EQ(control<QLineEdit>("txtDir")->text(), target.path());
    EXPECT_TRUE(control<QRadioButton>("optSameNames(2)")->isChecked());
    EXPECT_EQ(control<QComboBox>("cboProfile")->currentIndex(), 3);
    EXPECT_EQ(control<QComboBox>("cboProfile")->itemText(5), QStringLiteral("Deutsch-243"));
    auto *formats = control<QComboBox>("cboFormat");
    // The stored "|mp3|ogg" gives exactly two entries: the leading bar adds no empty one, and the
    // first entry is selected.
    ASSERT_EQ(formats->count(), 2);
    EXPECT_EQ(formats->itemText(1), QStringLiteral("ogg"));
    EXPECT_EQ(formats->currentIndex(), 0);
    EXPECT_TRUE(control<QRadioButton>("optBG(2)")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("optView(1)")->isChecked());
    EXPECT_EQ(control<QScrollBar>("scrFilterH")->value(), -120);
    // Filter bars store negative numbers, and their text boxes show the absolute value, so -120
    // reads "120". The width, left unset, shows the same text as a bar at zero.
    EXPECT_EQ(control<QLineEdit>("txtFilterH")->text(), QStringLiteral("120"));
    EXPECT_EQ(control<QLineEdit>("txtFilterMax")->text(), QStringLiteral("700"));
    EXPECT_EQ(control<QLineEdit>("txtFilterW")->text(), QStringLiteral("Deutsch-109"));
    EXPECT_EQ(control<QLineEdit>("txtFilter")->text(), QStringLiteral("thumb, small"));
    EXPECT_EQ(control<QSpinBox>("spnConnections")->value(), 7);
    EXPECT_EQ(control<QTabWidget>("tabConfig")->currentIndex(), 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Deutsch-48"));
    // Filling the controls while loading does not count as a change.
    EXPECT_FALSE(applyEnabled());
}

// BG 5 and a non-numeric SameName match no option, so all three stay unticked. A filter minimum of
// -5000 leaves its bar at 0, and an unreadable connection count leaves the spin box at 4.
TEST_F(ConfigDialogTest, AValueThatDoesNotFitItsControlLeavesTheControlAsDesigned)
{
    ASSERT_TRUE(start());
    Key::BG.save(5);
    Key::SameName.save(QStringLiteral("x"));
    Key::scrFilterMin.save(-5000);
    Key::Connections.save(QStringLiteral("x"));
    open();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(control<QRadioButton>(qPrintable(QStringLiteral("optBG(%1)").arg(i)))->isChecked());
        EXPECT_FALSE(control<QRadioButton>(qPrintable(QStringLiteral("optSameNames(%1)").arg(i)))->isChecked());
    }
    EXPECT_EQ(control<QScrollBar>("scrFilterMin")->value(), 0);
    EXPECT_EQ(control<QSpinBox>("spnConnections")->value(), 4);
}

// The stored 99 is clamped to the maximum of 16. The label is the spin box's buddy, and its text
// becomes the box's accessible name.
TEST_F(ConfigDialogTest, ConnectionsShowTheStoredNumberWithinOneToSixteen)
{
    ASSERT_TRUE(start());
    Key::Connections.save(99);
    open();
    auto *connections = control<QSpinBox>("spnConnections");
    EXPECT_EQ(connections->value(), 16);
    EXPECT_EQ(connections->minimum(), 1);
    EXPECT_EQ(connections->maximum(), 16);
    EXPECT_EQ(control<QLabel>("lblConnections")->text(), QStringLiteral("Deutsch-263"));
    EXPECT_EQ(control<QLabel>("lblConnections")->buddy(), connections);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(connections)->text(QAccessible::Name),
              QStringLiteral("Deutsch-263"));
}

// chkNewSubDir is enabled only while chkNewDir is ticked, and chkQuit(1) is enabled only while
// chkQuit(0) is ticked.
TEST_F(ConfigDialogTest, DependentControlsFollowTheBoxesTheyDependOn)
{
    open();
    EXPECT_FALSE(box("chkNewSubDir")->isEnabled());
    box("chkNewDir")->click();
    EXPECT_TRUE(box("chkNewSubDir")->isEnabled());
    box("chkNewDir")->click();
    EXPECT_FALSE(box("chkNewSubDir")->isEnabled());

    EXPECT_FALSE(box("chkQuit(1)")->isEnabled());
    box("chkQuit(0)")->click();
    EXPECT_TRUE(box("chkQuit(1)")->isEnabled());
}

// With probing on and chkFilter unticked, the fields still start enabled. Ticking keeps them
// enabled, and unticking disables them. Once chkFingerFiles is clicked, chkFilter itself is
// disabled and the fields go with it, even though the box stays ticked.
TEST_F(ConfigDialogTest, WithProbingOnTheFilterFieldsStartEnabledUntilFilterIsClicked)
{
    open();
    const char *fields[] = {"txtFilterH", "scrFilterH", "txtFilterMax", "scrFilterMax", "txtFilter", "lblTip"};
    const auto fieldsEnabled = [&](bool on) {
        for (const char *f : fields) {
            SCOPED_TRACE(f);
            EXPECT_EQ(control<QWidget>(f)->isEnabled(), on);
        }
    };
    ASSERT_FALSE(box("chkFilter")->isChecked());
    fieldsEnabled(true);
    box("chkFilter")->click();
    fieldsEnabled(true);
    box("chkFilter")->click();
    fieldsEnabled(false);

    box("chkFilter")->click();
    box("chkFingerFiles")->click();
    EXPECT_FALSE(box("chkFilter")->isEnabled());
    EXPECT_TRUE(box("chkFilter")->isChecked());
    fieldsEnabled(false);
}

// The same holds at opening: with probing switched off in the store, chkFilter and its fields are
// disabled whether or not the box is ticked.
TEST_F(ConfigDialogTest, ProbingOffAtOpeningDisablesFilterWhateverItShows)
{
    ASSERT_TRUE(start());
    Key::DontFingerFiles.save(1);
    Key::Filter.save(1);
    open();
    EXPECT_FALSE(box("chkFilter")->isEnabled());
    EXPECT_FALSE(control<QWidget>("txtFilterMin")->isEnabled());
}

TEST_F(ConfigDialogTest, EveryChangeEnablesApplyExceptTheQuitBoxesAndTheAddressSwitch)
{
    const struct {
        const char *name;
        bool enables;
        // A plain function pointer, so the captureless lambdas below convert to it.
        void (*change)(QWidget *);
    } changes[] = {
        {"chkQuit(0)", false,
         [](QWidget *w) {
             static_cast<QCheckBox *>(w)->click();
         }},
        {"chkQuit(1)", false,
         [](QWidget *w) {
             static_cast<QCheckBox *>(w)->click();
         }},
        {"chkDontSaveURLs", false,
         [](QWidget *w) {
             static_cast<QCheckBox *>(w)->click();
         }},
        {"cboFormat", false,
         [](QWidget *w) {
             static_cast<QComboBox *>(w)->setCurrentIndex(2);
         }},
        {"chkNewDir", true,
         [](QWidget *w) {
             static_cast<QCheckBox *>(w)->click();
         }},
        {"chkNotify(1)", true,
         [](QWidget *w) {
             static_cast<QCheckBox *>(w)->click();
         }},
        {"chkResetBar", true,
         [](QWidget *w) {
             static_cast<QCheckBox *>(w)->click();
         }},
        {"chkFingerFiles", true,
         [](QWidget *w) {
             static_cast<QCheckBox *>(w)->click();
         }},
        {"chkFilter", true,
         [](QWidget *w) {
             static_cast<QCheckBox *>(w)->click();
         }},
        {"chkRunWizard", true,
         [](QWidget *w) {
             static_cast<QCheckBox *>(w)->click();
         }},
        {"optSameNames(0)", true,
         [](QWidget *w) {
             static_cast<QRadioButton *>(w)->click();
         }},
        {"optView(1)", true,
         [](QWidget *w) {
             static_cast<QRadioButton *>(w)->click();
         }},
        {"optBG(1)", true,
         [](QWidget *w) {
             static_cast<QRadioButton *>(w)->click();
         }},
        {"txtDir", true,
         [](QWidget *w) {
             static_cast<QLineEdit *>(w)->setText(QStringLiteral("/x"));
         }},
        {"txtFilter", true,
         [](QWidget *w) {
             static_cast<QLineEdit *>(w)->setText(QStringLiteral("a"));
         }},
        {"scrFilterW", true,
         [](QWidget *w) {
             static_cast<QScrollBar *>(w)->setValue(-10);
         }},
        {"cboProfile", true,
         [](QWidget *w) {
             static_cast<QComboBox *>(w)->setCurrentIndex(4);
         }},
        {"spnConnections", true,
         [](QWidget *w) {
             static_cast<QSpinBox *>(w)->setValue(8);
         }},
    };
    // A fresh open() for each case, so each change is judged against a dialog with Apply disabled.
    for (const auto &c : changes) {
        SCOPED_TRACE(c.name);
        open();
        c.change(control<QWidget>(c.name));
        EXPECT_EQ(applyEnabled(), c.enables);
    }
}

// chkQuit(0) and chkDontSaveURLs never enable Apply, yet OK still writes both keys.
TEST_F(ConfigDialogTest, OkStillSavesAChangeThatLeftApplyDisabled)
{
    open();
    box("chkQuit(0)")->click();
    box("chkDontSaveURLs")->click();
    button("cmdOK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Key::Quit0.value(), QStringLiteral("1"));
    EXPECT_EQ(Key::DontSaveURL.value(), QStringLiteral("1"));
}

// The trailing slash is dropped in the stored key, in the text box and in the engine. Apply is
// disabled again after saving.
TEST_F(ConfigDialogTest, ADirectoryWithATrailingSlashIsSavedWithout)
{
    open();
    control<QLineEdit>("txtDir")->setText(target.path() + u'/');
    button("cmdApply")->click();
    EXPECT_EQ(Key::OutputDir.value(), target.path());
    EXPECT_EQ(control<QLineEdit>("txtDir")->text(), target.path());
    EXPECT_EQ(program->engine().OutputDir, target.path());
    EXPECT_FALSE(applyEnabled());
}

// Two missing levels are created on one Yes. The question uses text 106 with VAR replaced by the
// path and offers Yes, No and Cancel. After that the path is stored and the dialog is accepted.
TEST_F(ConfigDialogTest, AMissingDirectoryIsCreatedOnYes)
{
    open();
    const QString missing = target.path() + QStringLiteral("/neu/tief");
    control<QLineEdit>("txtDir")->setText(missing);
    messages.answers.enqueue(MsgAnswer::Yes);
    button("cmdOK")->click();
    EXPECT_EQ(shownCount(LangText(106).replace(QLatin1String("VAR"), missing)), 1);
    EXPECT_EQ(messages.shown.constLast().icon, MsgIcon::Question);
    EXPECT_EQ(messages.shown.constLast().buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(QDir(missing).exists());
    EXPECT_EQ(Key::OutputDir.value(), missing);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(ConfigDialogTest, NoToTheMissingDirectoryWritesNothingAtAllAndKeepsTheDialogOpen)
{
    open();
    const QString missing = target.path() + QStringLiteral("/neu");
    control<QLineEdit>("txtDir")->setText(missing);
    box("chkNotify(1)")->click();
    control<QRadioButton>("optBG(1)")->click();
    messages.answers.enqueue(MsgAnswer::No);
    button("cmdOK")->click();
    EXPECT_FALSE(QDir(missing).exists());
    EXPECT_EQ(Stored(Section::Settings, "OutputDir"), target.path());
    for (const char *key : {"NotifyAfterScan", "BG", "Notify", "SameName", "View", "Filter", "SupportedFormats"})
        EXPECT_EQ(Stored(Section::Settings, key), QStringLiteral("<none>")) << key;
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(applyEnabled());
}

// A directory cannot be created below a regular file. Text 107 is shown with the exclamation icon,
// and no key is written.
TEST_F(ConfigDialogTest, ADirectoryThatCannotBeCreatedIsReported)
{
    open();
    QFile file(target.path() + QStringLiteral("/datei"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    control<QLineEdit>("txtDir")->setText(file.fileName() + QStringLiteral("/unter"));
    messages.answers.enqueue(MsgAnswer::Yes);
    button("cmdApply")->click();
    EXPECT_EQ(shownCount(LangText(107)), 1);
    EXPECT_EQ(messages.shown.constLast().icon, MsgIcon::Exclamation);
    EXPECT_EQ(Stored(Section::Settings, "Notify"), QStringLiteral("<none>"));
}

// Blanks around a typed directory go, "~/" is the home directory, and a path that does not start
// at the root is refused with text 264: what is asked about, created, stored and used is the same
// path. Run from an empty working directory, which must stay empty.
TEST_F(ConfigDialogTest, ATypedDirectoryIsTrimmedExpandedAndMustStartAtTheRoot)
{
    QTemporaryDir home, work;
    const QByteArray previousHome = qgetenv("HOME");
    const QString previousWork = QDir::currentPath();
    // HOME points to a temporary directory so that "~" expands somewhere checkable. The empty
    // working directory shows whether a refused relative path was created anyway.
    qputenv("HOME", QFile::encodeName(home.path()));
    QDir::setCurrent(work.path());
    // <t> stands for the target directory, <h> for the home directory.
    const auto expand = [&](const char *text) {
        return QString::fromUtf8(text)
            .replace(QLatin1String("<t>"), target.path())
            .replace(QLatin1String("<h>"), home.path());
    };
    const struct {
        const char *typed;
        // The path that is used; empty when the text is refused.
        const char *used;
        // Whether text 106 asks about it (answered Yes).
        bool asked;
    } cases[] = {
        {" <t>/bilder ", "<t>/bilder", true},
        {"\t<t>/bilder/  ", "<t>/bilder", false},
        {"~/fotos", "<h>/fotos", true},
        {" ~ ", "<h>", false},
        {"bilder", "", false},
        {"./bilder", "", false},
        {"~fremd/bilder", "", false},
        {"   ", "", false},
    };
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = expand(c.typed);
        const QString before = Key::OutputDir.value();
        messages.shown.clear();
        messages.answers.clear();
        // One Yes is queued for each case, to answer text 106 if it is asked. The cleared list
        // lets each case count only its own messages.
        messages.answers.enqueue(MsgAnswer::Yes);
        control<QLineEdit>("txtDir")->setText(typed);
        button("cmdApply")->click();
        // A refused path shows text 264 once, with the trimmed text. The key and the engine keep
        // their previous path, and Apply stays enabled.
        if (*c.used == 0) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown.first().text, LangText(264).replace(QLatin1String("VAR"), typed.trimmed()));
            EXPECT_EQ(messages.shown.first().icon, MsgIcon::Exclamation);
            EXPECT_EQ(Key::OutputDir.value(), before);
            EXPECT_EQ(program->engine().OutputDir, before);
            EXPECT_TRUE(applyEnabled());
            continue;
        }
        const QString used = expand(c.used);
        // The second case reuses "bilder", which the first case created, and " ~ " names the
        // existing home directory, so neither is asked about.
        ASSERT_EQ(messages.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(messages.shown.first().text, LangText(106).replace(QLatin1String("VAR"), used));
        }
        EXPECT_TRUE(QFileInfo(used).isDir());
        EXPECT_EQ(control<QLineEdit>("txtDir")->text(), used);
        EXPECT_EQ(Key::OutputDir.value(), used);
        EXPECT_EQ(program->engine().OutputDir, used);
    }
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    // Only "bilder" appears in the target, and the working directory stays empty, so the refused
    // texts created nothing.
    EXPECT_EQ(QDir(target.path()).entryList(all), QStringList{QStringLiteral("bilder")});
    EXPECT_EQ(QDir(work.path()).entryList(all), QStringList());
    QDir::setCurrent(previousWork);
    qputenv("HOME", previousHome);
}

// chkIE(0) shows whether the toolbar is registered. Applying a tick registers only the toolbar,
// not the menu. A reopened dialog shows the tick, and unticking with OK removes the registration.
TEST_F(ConfigDialogTest, TheBrowserBoxesShowAndChangeTheRegistration)
{
    open();
    EXPECT_FALSE(box("chkIE(0)")->isChecked());
    box("chkIE(0)")->click();
    button("cmdApply")->click();
    EXPECT_TRUE(IsIEToolbarRegistered());
    EXPECT_FALSE(IsIEMenuRegistered());

    dialog.reset();
    open();
    EXPECT_TRUE(box("chkIE(0)")->isChecked());
    box("chkIE(0)")->click();
    button("cmdOK")->click();
    EXPECT_FALSE(IsIEToolbarRegistered());
}

// Cancel writes nothing: Notify keeps the "0" that Apply wrote, and ResetBar keeps the value
// written by that Apply rather than the later change.
TEST_F(ConfigDialogTest, ApplyThenCancelKeepsWhatApplyWrote)
{
    open();
    box("chkNotify(0)")->click();
    button("cmdApply")->click();
    box("chkResetBar")->click();
    button("cmdCancel")->click();
    EXPECT_EQ(Key::Notify.value(), QStringLiteral("0"));
    EXPECT_EQ(Stored(Section::Settings, "ResetBar"), QStringLiteral("1"));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// Apply writes every key, including ones never touched here: Notify, Quit0, Filter, a zero
// scrFilterH and the list of profile 4. Apply also changes the main window's background.
TEST_F(ConfigDialogTest, SavingWritesEveryKeyAndShowsLookAndBackground)
{
    open();
    control<QRadioButton>("optSameNames(0)")->click();
    control<QRadioButton>("optBG(1)")->click();
    control<QRadioButton>("optView(1)")->click();
    control<QScrollBar>("scrFilterMin")->setValue(-5);
    control<QLineEdit>("txtFilter")->setText(QStringLiteral("banner"));
    control<QComboBox>("cboProfile")->setCurrentIndex(2);
    control<QSpinBox>("spnConnections")->setValue(1);
    button("cmdApply")->click();
    const struct {
        const char *key;
        const char *value;
    } expected[] = {{"SameName", "0"},          {"BG", "1"},         {"View", "1"},
                    {"scrFilterMin", "-5"},     {"scrFilterH", "0"}, {"FilterKeywords", "banner"},
                    {"FileFormatProfile", "2"}, {"Notify", "1"},     {"Quit0", "0"},
                    {"DontSaveURL", "0"},       {"Filter", "0"},     {"SupportedFormats4", "|exe|com|zip|rar|gz"},
                    {"Connections", "1"}};
    for (const auto &e : expected)
        EXPECT_EQ(Stored(Section::Settings, e.key), QLatin1String(e.value)) << e.key;
    EXPECT_EQ(window().background()->kind(), MainBackground::Kind::White);
    // The 3D look has no flat border.
    EXPECT_FALSE(control<QLineEdit>("txtDir")->styleSheet().contains(u"solid"));
}

// A bar at -31 shows "31". At zero it shows the no-limit text, and Apply stores "0".
TEST_F(ConfigDialogTest, AFilterScrollBarAtZeroShowsNoLimitAndStoresZero)
{
    ASSERT_TRUE(start());
    Key::scrFilterMin.save(-30);
    open();
    auto *bar = control<QScrollBar>("scrFilterMin");
    bar->setValue(-31);
    EXPECT_EQ(control<QLineEdit>("txtFilterMin")->text(), QStringLiteral("31"));
    bar->setValue(0);
    EXPECT_EQ(control<QLineEdit>("txtFilterMin")->text(), QStringLiteral("Deutsch-109"));
    button("cmdApply")->click();
    EXPECT_EQ(Key::scrFilterMin.value(), QStringLiteral("0"));
}

TEST_F(ConfigDialogTest, TheTipShowsItsTextWithLineBreaks)
{
    open();
    box("chkFilter")->click();
    auto *tip = control<QWidget>("lblTip");
    // Invoked by name, just as a click on the tip label would trigger it.
    QMetaObject::invokeMethod(tip, "clicked");
    ASSERT_EQ(messages.shown.size(), 1);
    // The message is text 108 passed through WithNewlines, shown with the information icon.
    EXPECT_EQ(messages.shown.first().text, WithNewlines(LangText(108)));
    EXPECT_EQ(messages.shown.first().icon, MsgIcon::Information);
}

TEST_F(ConfigDialogTest, TheDirectoryButtonBrowsesFromTheTypedDirectory)
{
    open();
    dialogs.folders.enqueue(QStringLiteral("/gewaehlt"));
    button("cmdDir")->click();
    ASSERT_EQ(dialogs.folderRequests.size(), 1);
    // The folder dialog starts from the directory typed in txtDir and uses texts 105 and 121.
    EXPECT_EQ(dialogs.folderRequests.first().defaultPath, target.path());
    EXPECT_EQ(dialogs.folderRequests.first().title, LangText(105));
    EXPECT_EQ(dialogs.folderRequests.first().caption, LangText(121));
    EXPECT_EQ(control<QLineEdit>("txtDir")->text(), QStringLiteral("/gewaehlt"));

    // With no further folder queued, the second browse leaves the text as it was.
    button("cmdDir")->click();
    EXPECT_EQ(control<QLineEdit>("txtDir")->text(), QStringLiteral("/gewaehlt"));
}

TEST_F(ConfigDialogTest, TheMenuEntryOpensTheDialogModally)
{
    ASSERT_TRUE(start());
    windows.scripts.enqueue([](QDialog &d) {
        d.findChild<QCheckBox *>(QStringLiteral("chkNotify(0)"))->click();
        d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    // The menu action opens frmConfig through ScriptedWindows. The script ticks chkNotify(0) and
    // presses OK, so Notify ends up stored as "0".
    window().menu().ml_config->trigger();
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmConfig")});
    EXPECT_EQ(Key::Notify.value(), QStringLiteral("0"));
}

TEST_F(ConfigDialogTest, ADownloadDirectoryThatCannotBeUsedIsReportedThenTheDialogOpens)
{
    ASSERT_TRUE(start());
    Engine &engine = program->engine();
    engine.OutputDir = target.path() + QStringLiteral("/fort");
    engine.found.appendRow(FoundFile{QStringLiteral("http://127.0.0.1:1/a.jpg"), {}, QStringLiteral("1"), {}, {}},
                           QStringLiteral("http://127.0.0.1:1/a.jpg"), true);
    // Runs when the dialog opens and checks that the report already stands, so the message comes
    // before the dialog.
    windows.scripts.enqueue([&](QDialog &) { EXPECT_EQ(messages.shown.size(), 1); });
    // The output directory does not exist and one file is listed. The grab shows text 130 naming
    // that directory, opens the settings dialog and starts no download.
    GrabButtonClicked(engine);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, LangText(130).replace(QLatin1String("VAR"), engine.OutputDir));
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmConfig")});
    EXPECT_FALSE(engine.flags.IsDownloading);
}
} // namespace
