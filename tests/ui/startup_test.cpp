/*
 * Tests program start and shutdown through ProgramFixture. Each test saves settings with Key
 * objects and calls start with optional command-line arguments. It then checks widgets looked up
 * by object name with child, the messages the fixture recorded, and the processEnds counter. Loops
 * call program.reset() between cases so each start builds a new program, but saved settings carry
 * over unless a case restores them. Answers are queued in messages.answers before the action that
 * asks the question.
 */
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "core/constants.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "programfixture.h"
#include "ui/mainbackground.h"
#include "ui/mainwindow.h"
#include "widgets/progressbar.h"

namespace {
using Startup = ProgramFixture;

// Only the four integration switches, spelled exactly and given alone, make start return false
// with no visible window. Upper case, an extra argument, a trailing space, another switch or no
// argument at all open the window as usual.
TEST_F(Startup, OnlyTheExactIntegrationSwitchesEndWithoutAWindow)
{
    const struct {
        QStringList arguments;
        bool window;
    } cases[] = {
        {{QStringLiteral("-regmenubar")}, false},
        {{QStringLiteral("-unregmenubar")}, false},
        {{QStringLiteral("-regtoolbar")}, false},
        {{QStringLiteral("-unregtoolbar")}, false},
        {{QStringLiteral("-REGTOOLBAR")}, true},
        {{QStringLiteral("-regtoolbar"), QStringLiteral("x")}, true},
        {{QStringLiteral("-regmenubar ")}, true},
        {{QStringLiteral("-iestart")}, true},
        {{}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.arguments.join(u'|')));
        // Removing InstalledTo before each case lets the check below see whether this start wrote
        // it; otherwise an earlier case would leave it set.
        Key::InstalledTo.remove();
        EXPECT_EQ(start(c.arguments), c.window);
        EXPECT_EQ(program->mainWindow() != nullptr && program->mainWindow()->isVisible(), c.window);
        EXPECT_EQ(Stored(Section::Settings, "InstalledTo") != QLatin1String("<none>"), c.window);
        // processEnds stays 0 in both cases, so a switch run ends by start returning false, not
        // through the counted process end.
        EXPECT_EQ(processEnds, 0);
        program.reset();
    }
}

// Saves numeric values for the list, check boxes, level, menu toggles and output folder, then
// expects each to reach its control.
TEST_F(Startup, StoredSettingsReachTheControlsWithoutALevelWarning)
{
    Key::ListDisplay.save(1);
    for (const SettingKey *key : {&Key::ServerOnly, &Key::LevelOnly, &Key::DirectDownload, &Key::chkPreview})
        key->save(1);
    Key::chkClearList.save(0);
    Key::scrLevel.save(-10);
    Key::PopUpKiller.save(1);
    Key::Logfile.save(1);
    Key::OutputDir.save(QStringLiteral("/tmp/pictures"));

    ASSERT_TRUE(start());
    // A normal start records the application directory under InstalledTo.
    EXPECT_EQ(Key::InstalledTo.value(), appDir.path());
    EXPECT_EQ(program->engine().OutputDir, QStringLiteral("/tmp/pictures"));
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("optListDisplay(1)"))->isChecked());
    for (const char *box : {"chkServerOnly", "chkLevelOnly", "chkDirectDownload", "chkPreview"})
        EXPECT_TRUE(child<QCheckBox>(QLatin1String(box))->isChecked()) << box;
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("chkClearList"))->isChecked());
    EXPECT_EQ(child<QScrollBar>(QStringLiteral("scrLevel"))->value(), -10);
    // The text box does not echo the scrollbar: a scrollbar value of -10 is expected to show as
    // "9".
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtLevel"))->text(), QStringLiteral("9"));
    // With this level chkLevelOnly is enabled; the next test shows that a level text of "0"
    // disables it.
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("chkLevelOnly"))->isEnabled());
    EXPECT_TRUE(child<QAction>(QStringLiteral("ml_PopUpKiller"))->isChecked());
    EXPECT_TRUE(child<QAction>(QStringLiteral("ml_CreateLogfile"))->isChecked());
    // No message at all means no level warning was raised.
    EXPECT_TRUE(messages.shown.isEmpty());
    // IsStarting must be cleared once start has finished.
    EXPECT_FALSE(program->engine().flags.IsStarting);
}

// Values that are not numbers fall back one by one. "x" selects list option 0, "abc" gives level
// text "0" and disables chkLevelOnly, and "ja" and "?" leave their boxes unchecked. The numeric
// DirectDownload and PopUpKiller beside them still apply.
TEST_F(Startup, AStoredValueThatIsNoNumberSkipsOnlyItsOwnStep)
{
    Key::ListDisplay.save(QStringLiteral("x"));
    Key::scrLevel.save(QStringLiteral("abc"));
    Key::ServerOnly.save(QStringLiteral("ja"));
    Key::DirectDownload.save(1);
    Key::Logfile.save(QStringLiteral("?"));
    Key::PopUpKiller.save(1);

    ASSERT_TRUE(start());
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("optListDisplay(0)"))->isChecked());
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtLevel"))->text(), QStringLiteral("0"));
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("chkLevelOnly"))->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("chkServerOnly"))->isChecked());
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("chkDirectDownload"))->isChecked());
    EXPECT_FALSE(child<QAction>(QStringLiteral("ml_CreateLogfile"))->isChecked());
    EXPECT_TRUE(child<QAction>(QStringLiteral("ml_PopUpKiller"))->isChecked());
}

// http and https arguments are joined with ';' in their given order and replace the stored URL. A
// file: argument or no argument leaves the stored URL in the box.
TEST_F(Startup, WebAddressesOnTheCommandLineFillTheAddressBox)
{
    Key::URL.save(QStringLiteral("http://stored.example/"));
    const struct {
        QStringList arguments;
        const char *box;
    } cases[] = {
        {{QStringLiteral("http://a.example/x.htm"), QStringLiteral("https://b.example/")},
         "http://a.example/x.htm;https://b.example/"},
        {{QStringLiteral("file:///tmp/a.jpg")}, "http://stored.example/"},
        {{}, "http://stored.example/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.arguments.join(u'|')));
        ASSERT_TRUE(start(c.arguments));
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtURL"))->text(), QLatin1String(c.box));
        program.reset();
        // Restores the stored URL so every case starts from the same value, even if a run saved
        // the address box.
        Key::URL.save(QStringLiteral("http://stored.example/"));
    }
}

// BG "0", "1" and "2" map to Picture, White and ButtonFace. Any other value, including "7" and the
// non-numeric "grau", gives Designed.
TEST_F(Startup, SettingBGChoosesTheBackground)
{
    const struct {
        const char *bg;
        MainBackground::Kind kind;
    } cases[] = {
        {"0", MainBackground::Kind::Picture},     {"1", MainBackground::Kind::White},
        {"2", MainBackground::Kind::ButtonFace},  {"7", MainBackground::Kind::Designed},
        {"grau", MainBackground::Kind::Designed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bg);
        Key::BG.save(QLatin1String(c.bg));
        ASSERT_TRUE(start());
        EXPECT_EQ(window().background()->kind(), c.kind);
        program.reset();
    }
}

// A language file that cannot be read shows exactly one critical fixed message. It also resets
// Language to "Deutsch", ends the process once and keeps the window hidden.
TEST_F(Startup, ALanguageFileThatCannotBeReadEndsTheStartWithTheFixedMessage)
{
    Key::Language.save(QStringLiteral("Klingonisch"));
    EXPECT_FALSE(start());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).text, LanguageErrorMessage());
    EXPECT_EQ(messages.shown.at(0).icon, MsgIcon::Critical);
    EXPECT_EQ(Key::Language.value(), QStringLiteral("Deutsch"));
    EXPECT_EQ(processEnds, 1);
    EXPECT_FALSE(window().isVisible());
}

// A language file written too short fails the same way, with the fixed message shown once and
// critical as the last message.
TEST_F(Startup, AShortLanguageFileFailsAtTheFirstTextItLacks)
{
    writeLanguage(QStringLiteral("English"), 250);
    Key::Language.save(QStringLiteral("English"));
    EXPECT_FALSE(start());
    EXPECT_EQ(shownCount(LanguageErrorMessage()), 1);
    EXPECT_EQ(messages.shown.constLast().icon, MsgIcon::Critical);
    EXPECT_EQ(Key::Language.value(), QStringLiteral("Deutsch"));
    EXPECT_EQ(processEnds, 1);
    EXPECT_FALSE(window().isVisible());
}

// Yes deletes both the Settings and Tools sections, while IEReg survives every answer. No and
// Cancel keep everything and the window stays visible.
TEST_F(Startup, ResetDeletesBothSettingsSectionsOnlyOnYes)
{
    const struct {
        MsgAnswer answer;
        bool reset;
    } cases[] = {{MsgAnswer::Yes, true}, {MsgAnswer::No, false}, {MsgAnswer::Cancel, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.answer));
        ASSERT_TRUE(start());
        Key::Mode.save(QStringLiteral("Advanced"));
        Key::Logfile.save(1);
        Key::UsedGUID_ToolBar.save(QStringLiteral("{GUID}"));
        // Clearing earlier messages makes index 0 the reset question.
        messages.shown.clear();
        messages.answers.enqueue(c.answer);
        child<QAction>(QStringLiteral("ml_ResetConfig"))->trigger();

        const MessageRequest &question = messages.shown.at(0);
        // The question is text 216 with newlines, asked with Yes/No/Cancel and default button 1.
        EXPECT_EQ(question.text, WithNewlines(LangText(216)));
        EXPECT_EQ(question.icon, MsgIcon::Question);
        EXPECT_EQ(question.buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(question.defaultButton, 1);
        EXPECT_EQ(Stored(Section::Settings, "Mode") == QLatin1String("<none>"), c.reset);
        EXPECT_EQ(Stored(Section::Tools, "Logfile") == QLatin1String("<none>"), c.reset);
        EXPECT_EQ(Stored(Section::IEReg, "UsedGUID_ToolBar"), QStringLiteral("{GUID}"));
        EXPECT_EQ(shownCount(LangText(217)), c.reset ? 1 : 0);
        EXPECT_EQ(processEnds, c.reset ? 1 : 0);
        EXPECT_EQ(window().isVisible(), !c.reset);
        program.reset();
        // processEnds belongs to the fixture and is not cleared by program.reset(), so it is
        // zeroed by hand for the next case.
        processEnds = 0;
    }
}

// Even when both sections are already gone, Yes still shows text 217 and ends the process once.
TEST_F(Startup, ResetWithoutStoredSettingsStillInformsAndQuits)
{
    ASSERT_TRUE(start());
    for (const char *section : {Section::Tools, Section::Settings})
        DeleteSetting(QLatin1String(Product::SettingsApp), QLatin1String(section), {}, false, true);
    messages.answers.enqueue(MsgAnswer::Yes);
    // Calls ml_ResetConfig directly instead of triggering its action.
    program->ml_ResetConfig();
    EXPECT_EQ(shownCount(LangText(217)), 1);
    EXPECT_EQ(processEnds, 1);
}

// Closing the window runs the quit path once: the process ends, hasQuit is set and both progress
// bars are released. Triggering ml_quit afterwards must not end it again.
TEST_F(Startup, ClosingTheMainWindowRunsTheQuitCommandOnce)
{
    ASSERT_TRUE(start());
    ASSERT_NE(window().ProgressBar(), nullptr);
    window().close();
    EXPECT_EQ(processEnds, 1);
    EXPECT_TRUE(program->hasQuit());
    EXPECT_EQ(window().ProgressBar(), nullptr);
    EXPECT_EQ(window().ProgressBar3(), nullptr);
    child<QAction>(QStringLiteral("ml_quit"))->trigger();
    EXPECT_EQ(processEnds, 1);
}
} // namespace
