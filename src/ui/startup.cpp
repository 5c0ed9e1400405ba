/*
 * Takes the program from its command line to the quit command. Main first checks for a
 * browser-integration switch, which runs its register or unregister step and returns false before
 * any window exists; otherwise it builds the main window, links it to the engine, wires the
 * activate, quit and reset actions, loads stored settings into the controls and shows the window.
 * Every way of quitting reaches ml_quit, which the constructor installs as the global quit command
 * and which m_quit lets run only once. The destructor removes that command and detaches the view
 * before the window and engine go.
 */
#include "ui/startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <optional>

#include "ui/browserintegration.h"
#include "browser/ieregistration.h"
#include "core/appdir.h"
#include "core/constants.h"
#include "core/langtext.h"
#include "core/messages.h"
#include "core/programend.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "download/downloaddriver.h"
#include "engine/stopreset.h"
#include "ui/frmwizard.h"
#include "widgets/languagetexts.h"
#include "ui/mainbackground.h"
#include "ui/mainlayout.h"
#include "ui/mainwindow.h"
#include "widgets/quitcommand.h"
#include "widgets/viewstyle.h"

namespace {
// The windows in the order the quit command closes them; the main window last.
constexpr const char *WindowsInClosingOrder[] = {"frmAddFormat", "frmUpdate",    "frmWizard", "frmConfig",
                                                 "frmExchange",  "frmWildcards", "frmInfo",   "frmImportFav",
                                                 "frmViewFull",  "frmView",      "frmMain"};

// The names drive the outer loop, so every window of one name closes before any of the next and
// frmMain closes last; top-level windows whose names are not in the list stay open.
void closeWindows()
{
    for (const char *name : WindowsInClosingOrder)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name))
                w->close();
}

// A stored whole number, or nothing when the text is not one.
std::optional<int> storedNumber(const SettingKey &key)
{
    // A text that is not a whole number leaves ok false, so callers can tell a stored 0 from a
    // missing or garbled value.
    bool ok = false;
    const int value = key.intValue(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
} // namespace

bool IsIntegrationSwitch(StartSwitch s)
{
    return s == StartSwitch::RegMenuBar || s == StartSwitch::UnregMenuBar || s == StartSwitch::RegToolBar ||
           s == StartSwitch::UnregToolBar;
}

int RunIntegrationSwitch(StartSwitch s)
{
    using Operation = void (*)();
    // Each of the four integration switches picks its step; any other switch gives nullptr,
    // nothing runs, and the result is 0 either way.
    const Operation operation = s == StartSwitch::RegMenuBar     ? RegisterIEMenu
                                : s == StartSwitch::UnregMenuBar ? UnregisterIEMenu
                                : s == StartSwitch::RegToolBar   ? RegisterIEToolbar
                                : s == StartSwitch::UnregToolBar ? UnregisterIEToolbar
                                                                 : nullptr;
    if (operation)
        operation();
    return 0;
}

// An empty endProcess is replaced by one that ends the event loop with code 0, so m_endProcess can
// always be called in ml_quit.
Program::Program(std::function<void()> endProcess)
    : m_endProcess(endProcess ? std::move(endProcess) : [] { QCoreApplication::exit(0); })
{
    // Paired with BeginProgramEnd in ml_quit and called again in the destructor, so one Program's
    // end does not carry into the next.
    ForgetProgramEnd();
    // The lambda captures this, which is why the destructor installs an empty command before
    // anything else.
    SetQuitCommand([this] { ml_quit(); });
}

Program::~Program()
{
    SetQuitCommand({});
    // The engine drops its pointer to the view while m_window still exists; m_window is destroyed
    // before m_engine by member order.
    m_engine.setView(nullptr);
    ForgetProgramEnd();
}

bool Program::Main(const QStringList &arguments)
{
    // Kept on the engine so StartMainWindow can parse it again for the browser-start switch.
    m_engine.commandLine = CommandLineText(arguments);
    const StartSwitch start = ParseStartSwitch(m_engine.commandLine);
    if (IsIntegrationSwitch(start)) {
        RunIntegrationSwitch(start);
        return false;
    }
    // Cleared only at the end of StartMainWindow; an early return there (language failure or quit)
    // leaves it set.
    m_engine.flags.IsStarting = true;
    m_givenAddresses = AddressesOnCommandLine(arguments);
    m_window = std::make_unique<MainWindow>(m_engine);
    // The view is set before AttachDownloader and the settings load, so both find the engine
    // already linked to the window.
    m_engine.setView(&m_window->view());
    AttachDownloader(m_engine);
    m_browser = new BrowserIntegration(*m_window);
    // The window is the context object of each connection, so they end with the window.
    QObject::connect(m_window.get(), &MainWindow::activated, m_window.get(), [this] { ActivateMainWindow(); });
    QObject::connect(m_window->menu().ml_quit, &QAction::triggered, m_window.get(), [this] { ml_quit(); });
    QObject::connect(m_window->menu().ml_ResetConfig, &QAction::triggered, m_window.get(),
                     [this] { ml_ResetConfig(); });
    LoadStartupSettings();
    StartMainWindow();
    // False when the quit command ran during start-up, for example through a language failure, so
    // the caller does not enter the event loop.
    return !m_quit;
}

void Program::LoadStartupSettings()
{
    const MainControls &c = m_window->controls();
    Key::InstalledTo.save(ApplicationDirectory());
    m_engine.OutputDir = Key::OutputDir.value();
    if (const auto bg = storedNumber(Key::BG))
        ShowBackgroundSetting(*m_window, *bg);
    // Only 0 or 1 index the two option buttons: a stored 1 checks optListDisplay[1], a stored 2
    // leaves the default choice.
    if (const auto display = storedNumber(Key::ListDisplay); display && (*display == 0 || *display == 1))
        c.optListDisplay[*display]->setChecked(true);
    loadCheckBoxes();
    // A level outside the scroll bar's range is ignored: were the range 0 to 10, a stored 12
    // changes nothing.
    if (const auto level = storedNumber(Key::scrLevel);
        level && *level >= c.scrLevel->minimum() && *level <= c.scrLevel->maximum())
        c.scrLevel->setValue(*level);
    // Runs before popUpKillerClicked, so the PopUpKiller mark is already set when the timer is
    // switched.
    loadToolMarks();
    // Only switches the pop-up timer on or off: the start-up is still in progress.
    m_browser->popUpKillerClicked();
}

void Program::loadCheckBoxes()
{
    const MainControls &c = m_window->controls();
    // Each box accepts only 0 or 1; any other stored value keeps the box as it was built.
    const std::pair<QCheckBox *, const SettingKey *> boxes[] = {{c.chkServerOnly, &Key::ServerOnly},
                                                                {c.chkLevelOnly, &Key::LevelOnly},
                                                                {c.chkDirectDownload, &Key::DirectDownload},
                                                                {c.chkPreview, &Key::chkPreview},
                                                                {c.chkClearList, &Key::chkClearList}};
    for (const auto &[box, key] : boxes)
        if (const auto value = storedNumber(*key); value && (*value == 0 || *value == 1))
            box->setChecked(*value == 1);
}

void Program::loadToolMarks()
{
    const MainMenu &m = m_window->menu();
    // Unlike the check boxes, any non-zero number sets these marks.
    if (const auto popUp = storedNumber(Key::PopUpKiller))
        m.ml_PopUpKiller->setChecked(*popUp != 0);
    if (const auto logfile = storedNumber(Key::Logfile))
        m.ml_CreateLogfile->setChecked(*logfile != 0);
}

void Program::StartMainWindow()
{
    // Without a readable language file the failure path runs the quit command and the window is
    // never shown.
    if (!LoadLanguageFile()) {
        LanguageFailure();
        return;
    }
    ApplyMode(*m_window);
    ApplyViewStyle();
    m_window->SetProgressbar();
    m_window->showCentred();
    ActivateMainWindow();
    // ActivateMainWindow may have failed on the frmMain texts and run the quit command, so nothing
    // more is done then.
    if (m_quit)
        return;
    m_window->fillLanguageMenu();
    // Lets the shown window handle its pending events before the addresses are set and the wizard
    // may open.
    QCoreApplication::processEvents();
    // Links a desktop passed on (dropped on the program's icon) take the stored address's place.
    if (!m_givenAddresses.isEmpty())
        m_window->controls().txtURL->setText(m_givenAddresses);
    if (ParseStartSwitch(m_engine.commandLine) == StartSwitch::IEStart)
        m_browser->startFromBrowser();
    // Only a stored value of exactly 1 opens the wizard.
    if (Key::RunWizard.intValue() == 1)
        FrmWizard::ShowWizard(m_engine, m_window.get());
    m_engine.flags.IsStarting = false;
}

void Program::ActivateMainWindow()
{
    // Texts are applied without reading the file again, since start-up loaded it; a false result
    // means the failure path has already run.
    if (m_quit || !ApplyLanguageTexts(QStringLiteral("frmMain"), false))
        return;
    // Run on each activation, so a change of the stored View setting shows once the main window is
    // active again.
    ApplyViewStyle();
}

void Program::ml_quit()
{
    if (m_quit)
        return;
    m_quit = true;
    // A scan, download or preview that runs is a handler further down the stack: it must not go on
    // with requests, files or messages once the window has gone, so it unwinds at once.
    BeginProgramEnd();
    // Order matters: running work is abandoned and the progress bars released before the windows
    // close, and the event loop ends last.
    AbandonRuns(m_engine);
    if (m_window)
        m_window->releaseProgressBars();
    closeWindows();
    m_endProcess();
}

void Program::ml_ResetConfig()
{
    const MsgAnswer answer = ShowMessage(WithNewlines(LangText(216)), MsgIcon::Question, MsgButtons::YesNoCancel, 1);
    // Only Yes deletes; No and Cancel leave the settings untouched.
    if (answer != MsgAnswer::Yes)
        return;
    const QString app = QLatin1String(Product::SettingsApp);
    // Both whole sections are removed, then the program quits instead of running on with the
    // values already loaded.
    DeleteSetting(app, QLatin1String(Section::Tools), {}, false, true);
    DeleteSetting(app, QLatin1String(Section::Settings), {}, false, true);
    ShowMessage(LangText(217), MsgIcon::Information);
    ml_quit();
}
