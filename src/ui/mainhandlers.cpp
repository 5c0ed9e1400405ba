// The main window's handlers: the scan options, the address box, the found list's controls, the
// default button and the menu commands that belong to the window itself.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "core/appdir.h"
#include "core/langtext.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "download/downloaddriver.h"
#include "download/preview.h"
#include "engine/engine.h"
#include "engine/logfile.h"
#include "lists/foundlistops.h"
#include "platform/shell.h"
#include "scan/scandriver.h"
#include "ui/configdialog.h"
#include "ui/aboutbox.h"
#include "ui/foundlistview.h"
#include "widgets/languagetexts.h"
#include "ui/listcommands.h"
#include "ui/mainlayout.h"
#include "ui/mainwindow.h"

namespace {
// The key is captured by reference, so it must outlive the box; each toggle stores 1 for on and 0
// for off.
void saveOnToggle(QCheckBox *box, const SettingKey &key)
{
    QObject::connect(box, &QCheckBox::toggled, box, [&key](bool on) { key.save(on ? 1 : 0); });
}

// Ends a press on the scroll bar's arrows: a message box that opens takes the mouse, so the
// release would never reach the bar and its auto-repeat would go on climbing behind the box.
void endPress(QScrollBar *bar)
{
    // A left-button release at the bar's top-left corner, after which no button is left down.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), bar->mapToGlobal(QPointF()), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
}
} // namespace

void MainWindow::connectScanOptions()
{
    // Each level change saves the setting and updates the level box through scrLevelChanged.
    connect(m_c.scrLevel, &QScrollBar::valueChanged, this, &MainWindow::scrLevelChanged);
    connect(m_c.txtURL, &QLineEdit::textChanged, this, &MainWindow::txtURLChanged);
    saveOnToggle(m_c.chkDirectDownload, Key::DirectDownload);
    saveOnToggle(m_c.chkLevelOnly, Key::LevelOnly);
    saveOnToggle(m_c.chkServerOnly, Key::ServerOnly);
    connect(m_c.chkPreview, &QCheckBox::toggled, this, [this] { PreviewCheckClicked(m_engine); });
    connect(m_c.cmdScan, &QPushButton::clicked, this, [this] { ScanButtonClicked(m_engine); });
    // The signal comes from the application and not from this window, so focus moves in every
    // window arrive here; the connection is kept in m_focusConnection.
    m_focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
}

void MainWindow::connectListControls()
{
    saveOnToggle(m_c.chkClearList, Key::chkClearList);
    connect(m_c.lstFoundURLs, &FoundListView::Click, this, [this] { ShowFileInfo(m_engine, false); });
    connect(m_c.cmdClearList, &QPushButton::clicked, this, [this] { ClearFoundList(m_engine); });
    connect(m_c.cmdGrab, &QPushButton::clicked, this, [this] { GrabButtonClicked(m_engine); });
    for (int i = 0; i < 2; ++i)
        connect(m_c.optListDisplay[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            Key::ListDisplay.save(i);
            m_engine.found.rewriteRows(i);
        });
    connect(m_menu.ml_CopyListEntrySub, &QAction::triggered, this, [this] {
        // The clipboard is cleared before the entry's text is put on it.
        QClipboard *clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(m_c.lstFoundURLs->ListEntryToCopy());
    });
}

void MainWindow::connectMenu()
{
    connect(m_menu.ml_ModeEasy, &QAction::triggered, this, [this] { modeChosen(QStringLiteral("Easy")); });
    connect(m_menu.ml_ModeAdvanced, &QAction::triggered, this, [this] { modeChosen(QStringLiteral("Advanced")); });
    connect(m_menu.ml_LanguageMain, &QMenu::triggered, this, &MainWindow::languageChosen);
    connect(m_menu.ml_config, &QAction::triggered, this, [this] { ShowConfigDialog(*this); });
    connect(m_menu.ml_SaveList, &QAction::triggered, this, [this] { SaveListClicked(*this); });
    connect(m_menu.ml_LoadList, &QAction::triggered, this, [this] { LoadListClicked(*this); });
    connect(m_menu.ml_ImportTxt, &QAction::triggered, this, [this] { ImportTxtClicked(*this); });
    connect(m_menu.ml_ImportFav, &QAction::triggered, this, [this] { ImportFavClicked(*this); });
    connect(m_menu.ml_help, &QAction::triggered, this,
            [] { OpenDocument(ApplicationDirectory() + QLatin1String("/help/index.html")); });
    connect(m_menu.ml_infos, &QAction::triggered, this, [this] { ShowAboutBox(this); });
    connectToolsMenu();
    ConnectToolWindows(*this);
    ConnectWizardAndPictureTools(*this);
}

void MainWindow::connectToolsMenu()
{
    // The entry has already ticked itself; the log command does the switching.
    connect(m_menu.ml_CreateLogfile, &QAction::triggered, this, [this](bool on) {
        // Puts the tick back to its state before the click, so that CreateLogfileClicked decides
        // the final state.
        m_menu.ml_CreateLogfile->setChecked(!on);
        CreateLogfileClicked(m_engine);
    });
    connect(m_menu.ml_ShowLogfile, &QAction::triggered, this, [] {
        // The log opens only if its file exists; otherwise the entry does nothing.
        if (QFile::exists(LogFilePath()))
            OpenDocument(LogFilePath());
    });
}

void MainWindow::scrLevelChanged(int value)
{
    // Focus moves to the level box, which is on the scan side, so focusChanged makes cmdScan the
    // default button.
    m_c.txtLevel->setFocus();
    Key::scrLevel.save(value);
    // The bar runs from -50 to -1 so that its up arrow raises the level: -1 gives level 0, -4
    // gives level 3, and -50 gives level 49.
    const int level = -value - 1;
    m_c.txtLevel->setText(QString::number(level));
    // Scanning only one level has no use at level 0, where nothing below the start page is
    // scanned.
    m_c.chkLevelOnly->setEnabled(level != 0);
    // The warning appears once per window, only above level 3 and never while the IsStarting flag
    // is set.
    if (m_engine.flags.IsStarting || level <= 3 || m_LevelWarningShown)
        return;
    m_LevelWarningShown = true;
    endPress(m_c.scrLevel);
    ShowMessage(LangText(206), MsgIcon::Exclamation);
}

void MainWindow::txtURLChanged(const QString &text)
{
    // Any DontSaveURL value other than "0" removes the stored address on every edit instead of
    // saving it.
    if (Key::DontSaveURL.value() != QLatin1String("0"))
        Key::URL.remove();
    else
        Key::URL.save(text);
}

void MainWindow::focusChanged(QWidget *now)
{
    // Focus that moves into another window, or to no widget, leaves the default button alone.
    if (!now || now->window() != this)
        return;
    const QWidget *scanSide[] = {m_c.txtURL,       m_c.txtLevel,      m_c.scrLevel,  m_c.chkDirectDownload,
                                 m_c.chkLevelOnly, m_c.chkServerOnly, m_c.chkPreview};
    const QWidget *grabSide[] = {m_c.optListDisplay[0], m_c.optListDisplay[1], m_c.lstFoundURLs};
    // Focus on a scan option makes cmdScan the Enter key's button, and focus on the list side
    // makes it cmdGrab; any other control keeps the current default.
    if (std::find(std::begin(scanSide), std::end(scanSide), now) != std::end(scanSide)) {
        m_c.cmdGrab->setDefault(false);
        m_c.cmdScan->setDefault(true);
    } else if (std::find(std::begin(grabSide), std::end(grabSide), now) != std::end(grabSide)) {
        m_c.cmdScan->setDefault(false);
        m_c.cmdGrab->setDefault(true);
    }
    // Deferred, so that the click that brought the focus does not undo the selection.
    if (now == m_c.txtURL)
        QTimer::singleShot(0, m_c.txtURL, &QLineEdit::selectAll);
}

void MainWindow::languageChosen(QAction *entry)
{
    // All entries are unticked first, so that only the chosen one ends up ticked.
    for (QAction *e : m_menu.ml_Language)
        e->setChecked(false);
    entry->setChecked(true);
    // The entry's caption is saved as the language setting.
    Key::Language.save(entry->text());
    ApplyLanguageTexts(QStringLiteral("all"), true);
}

void MainWindow::modeChosen(const QString &mode)
{
    // The mode is saved first because ApplyMode reads it from the setting and not from an
    // argument.
    Key::Mode.save(mode);
    ApplyMode(*this);
}
