/*
 * Builds the fixed-size main window: the controls are created on a background widget, the menus on
 * the window, and the view member lets the engine reach both. The constructor places the controls,
 * wires the signals and registers a text callback that reruns on each language load. The two
 * progress bars are made and released on request, and the window handles Enter, closing and
 * activation itself.
 */
#include "ui/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "core/appdir.h"
#include "core/constants.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "ui/foundlistview.h"
#include "widgets/languagetexts.h"
#include "ui/mainbackground.h"
#include "ui/mainlayout.h"
#include "ui/maintexts.h"
#include "ui/responseprobe.h"
#include "widgets/progressbar.h"
#include "widgets/quitcommand.h"

namespace {
// The layout is drawn in pixels, so the window keeps one text size whatever the desktop's font.
void setWindowFont(QWidget *window)
{
    QFont font = window->font();
    font.setPixelSize(12);
    window->setFont(font);
}
} // namespace

// Members initialise in declaration order, so m_background exists before the controls are built on
// it.
MainWindow::MainWindow(Engine &engine, QWidget *parent)
    : QMainWindow(parent), m_engine(engine), m_background(new MainBackground(this)),
      m_c(CreateMainControls(m_background, engine)), m_menu(CreateMainMenu(this)), m_view(*this)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QLatin1String(Product::Name));
    setWindowIcon(QIcon(ApplicationDirectory() + QLatin1String("/icons/vantrel.png")));
    // Fixed single border: minimise, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowFont(this);
    // The client size is kept in twips and converted, so the window matches the designed layout.
    m_background->setFixedSize(TwipsToPixels(ClientWidthTwips()), TwipsToPixels(ClientHeightTwips()));
    setCentralWidget(m_background);
    // With this constraint the window takes the central widget's fixed size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    PlaceDesignedControls(m_background);
    m_c.lstFoundURLs->setCopyMenu(m_menu.ml_CopyListEntry);

    connectScanOptions();
    connectListControls();
    connectMenu();
    // Returns nullptr unless VANTREL_RESPONSE_LOG is set; a created probe is parented to the
    // window and goes with it.
    ResponseProbe::createIfAsked(engine, this);
    RegisterLanguageTexts(QStringLiteral("frmMain"), this,
                          [this](bool reload) { ApplyMainWindowTexts(*this, reload); });
}

MainWindow::~MainWindow()
{
    disconnect(m_focusConnection);
}

void MainWindow::SetProgressbar()
{
    // Each call makes new bars; assigning to the unique_ptr deletes any earlier bar.
    const auto create = [](std::unique_ptr<clsProgressBar> &bar, QLabel *marker) {
        bar = std::make_unique<clsProgressBar>();
        CreateBarAtMarker(*bar, marker);
    };
    create(m_progressBar, m_c.lblProgBarPos0);
    create(m_progressBar3, m_c.lblProgBarPos2);
}

void MainWindow::releaseProgressBars()
{
    // Afterwards ProgressBar() and ProgressBar3() return nullptr, which the view's progress
    // setters skip.
    m_progressBar.reset();
    m_progressBar3.reset();
}

void MainWindow::fillLanguageMenu()
{
    m_c.flbLanguage->clear();
    for (const QString &language : AvailableLanguages())
        m_c.flbLanguage->addItem(language + QLatin1String(".vtlng"));
    const QString chosen = Key::Language.value();
    for (int i = 0; i < m_c.flbLanguage->count(); ++i) {
        // LanguageEntry reuses entry i when it exists, so refilling does not add duplicates.
        QAction *entry = LanguageEntry(m_menu, i);
        const QString file = m_c.flbLanguage->item(i)->text();
        // Drops the six-character ".vtlng" added above, e.g. "Deutsch.vtlng" shows as "Deutsch",
        // which is then compared with the Language setting.
        entry->setText(file.left(file.size() - 6));
        entry->setChecked(entry->text() == chosen);
    }
}

void MainWindow::showCentred()
{
    // Shown first so that frameGeometry includes the title bar and border that centring must
    // count.
    show();
    // Falls back to the primary screen when the window reports none.
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(screen.center());
    move(frame.topLeft());
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The close is always accepted, and the quit command then runs.
    event->accept();
    RunQuitCommand();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // Enter presses the focused button, else the window's default button.
    auto *button = qobject_cast<QPushButton *>(focusWidget());
    if (!button)
        button = m_c.cmdGrab->isDefault() ? m_c.cmdGrab : m_c.cmdScan;
    // A disabled target swallows the key: the event is not passed on to the base class.
    if (button->isEnabled())
        button->click();
}
