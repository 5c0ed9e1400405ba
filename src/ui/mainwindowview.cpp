/*
 * Gives the engine a view of the window front end through control identifiers. A table maps each
 * to a window and object name: main-window controls are cached once found, other windows' are
 * searched on each call. While a scan runs, the per-file labels, the caption and the main progress
 * bar keep only their latest values, and a single-shot timer shows them together at most every
 * ShowIntervalMs. Most setters call settle first, so once the scan has ended any held values are
 * shown before the new one. The preview, wizard progress, folder opening, settings and quit go
 * straight to their helpers.
 */
#include "ui/mainwindowview.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "download/preview.h"
#include "engine/engine.h"
#include "platform/shell.h"
#include "ui/configdialog.h"
#include "ui/mainlayout.h"
#include "ui/mainwindow.h"
#include "widgets/objecttext.h"
#include "widgets/progressbar.h"
#include "widgets/quitcommand.h"
#include "widgets/viewstyle.h"

namespace {
// Ties an engine control to the window that holds it and the object name searched there.
struct ControlName {
    Control control;
    const char *window;
    const char *name;
};

constexpr ControlName Names[] = {
    {Control::txtURL, "frmMain", "txtURL"},
    {Control::cmdGrabURL, "frmMain", "cmdGrabURL"},
    {Control::cmdScan, "frmMain", "cmdScan"},
    {Control::cmdGrab, "frmMain", "cmdGrab"},
    {Control::chkClearList, "frmMain", "chkClearList"},
    {Control::lstFoundURLs, "frmMain", "lstFoundURLs"},
    {Control::chkLevelOnly, "frmMain", "chkLevelOnly"},
    {Control::chkServerOnly, "frmMain", "chkServerOnly"},
    {Control::chkDirectDownload, "frmMain", "chkDirectDownload"},
    {Control::chkPreview, "frmMain", "chkPreview"},
    {Control::cmdClearList, "frmMain", "cmdClearList"},
    {Control::lblFileInfo0, "frmMain", "lblFileInfo(0)"},
    {Control::lblFileInfo1, "frmMain", "lblFileInfo(1)"},
    {Control::lblFileInfo2, "frmMain", "lblFileInfo(2)"},
    {Control::txtLevel, "frmMain", "txtLevel"},
    {Control::scrLevel, "frmMain", "scrLevel"},
    {Control::lblLevel, "frmMain", "lblLevel"},
    {Control::lblScanState, "frmMain", "lblScanState"},
    {Control::lblFoundPics, "frmMain", "lblFoundPics"},
    {Control::lblDownloadedPics, "frmMain", "lblDownloadedPics"},
    {Control::ml_config, "frmMain", "ml_config"},
    {Control::ml_CheckForNewVersion, "frmMain", "ml_CheckForNewVersion"},
    {Control::ml_LoadList, "frmMain", "ml_LoadList"},
    {Control::ml_Tools, "frmMain", "ml_Tools"},
    {Control::ml_ResetConfig, "frmMain", "ml_ResetConfig"},
    {Control::ml_Wizard, "frmMain", "ml_Wizard"},
    {Control::ml_ImportFav, "frmMain", "ml_ImportFav"},
    {Control::ml_FindnScan, "frmMain", "ml_FindnScan"},
    {Control::ml_CreateLogfile, "frmMain", "ml_CreateLogfile"},
    {Control::exchangeApply, "frmExchange", "cmdApply"},
    {Control::lstExchange, "frmExchange", "lstExchange"},
    {Control::wizardSearchingCount, "frmWizard", "lblSearching(1)"},
};

// A null window yields nullptr, so the controls of a closed window read as absent.
QObject *findIn(QWidget *window, const char *name)
{
    return window ? window->findChild<QObject *>(QLatin1String(name)) : nullptr;
}

// Compares the object names of all top-level widgets; the first match is returned.
QWidget *topLevel(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

// The displays a scan changes for every page or file it handles.
bool changesPerFile(Control c)
{
    // Only these texts are held back during a scan; every other setText applies at once.
    return c == Control::lblScanState || c == Control::lblFoundPics || c == Control::lblFileInfo0 ||
           c == Control::lblDownloadedPics || c == Control::wizardSearchingCount;
}
} // namespace

MainWindowView::MainWindowView(MainWindow &window) : m_window(window)
{
    // Single shot: each batch of held values gets one showing, and scheduleShow arms the timer
    // again for the next.
    m_showTimer.setSingleShot(true);
    // The window is the context, so timeouts stop reaching the view once the window is gone.
    QObject::connect(&m_showTimer, &QTimer::timeout, &m_window, [this] { showHeld(); });
    // Started here so the first held value waits out an interval counted from construction.
    m_sinceShown.start();
}

QObject *MainWindowView::control(Control c) const
{
    // QPointer turns null when a cached object is destroyed; the lookup below then runs again.
    if (QObject *known = m_controls.value(c))
        return known;
    for (const ControlName &n : Names) {
        if (n.control != c)
            continue;
        // The other windows come and go; the main window's controls live as long as it does.
        if (qstrcmp(n.window, "frmMain") != 0)
            return findIn(topLevel(n.window), n.name);
        QObject *found = findIn(&m_window, n.name);
        // Misses are not cached, so a control that appears later is found on a later call.
        if (found)
            m_controls.insert(c, found);
        return found;
    }
    return nullptr;
}

bool MainWindowView::holdsBack() const
{
    // Values are held back exactly while the engine reports a scan.
    return m_window.engine().scan.IsScanning;
}

// Once the scan has ended, leftover held values are drawn now, before the caller's new value, so a
// later timeout cannot overwrite that value with an older one.
void MainWindowView::settle()
{
    // Every value held back keeps the timer running.
    if (!holdsBack() && m_showTimer.isActive())
        showHeld();
}

void MainWindowView::showHeld()
{
    // Stopped first so a call through settle leaves no pending timeout behind.
    m_showTimer.stop();
    // The next interval is counted from this showing.
    m_sinceShown.start();
    // Swapped out empty before applying, so setters reached while applying start a new batch
    // instead of altering the one being iterated.
    const QHash<Control, QString> texts = std::exchange(m_heldTexts, {});
    for (auto it = texts.begin(); it != texts.end(); ++it)
        SetObjectText(control(it.key()), it.value());
    if (const std::optional<QString> caption = std::exchange(m_heldCaption, std::nullopt))
        m_window.setWindowTitle(*caption);
    if (const std::optional<int> percent = std::exchange(m_heldProgress, std::nullopt))
        applyProgress(*percent);
}

void MainWindowView::scheduleShow()
{
    // An armed timer is left alone: the first held value fixes the showing time and later ones
    // join it. E.g. 20 ms after the last showing it waits 30 ms; after 80 ms it waits 0 and fires
    // on the next event-loop pass.
    if (!m_showTimer.isActive())
        m_showTimer.start(int(std::max<qint64>(0, ShowIntervalMs - m_sinceShown.elapsed())));
}

void MainWindowView::setEnabled(Control c, bool on)
{
    settle();
    // optListDisplay is no single object, so both option buttons are switched.
    if (c == Control::optListDisplay) {
        for (QRadioButton *option : m_window.controls().optListDisplay)
            option->setEnabled(on);
        return;
    }
    QObject *o = control(c);
    // A menu is switched through its menuAction, so its entry in the menu bar or parent menu
    // changes with it.
    if (auto *menu = qobject_cast<QMenu *>(o))
        menu->menuAction()->setEnabled(on);
    else if (auto *action = qobject_cast<QAction *>(o))
        action->setEnabled(on);
    else if (auto *widget = qobject_cast<QWidget *>(o))
        widget->setEnabled(on);
}

void MainWindowView::setText(Control c, const QString &text)
{
    settle();
    // During a scan only the latest text is kept: a hundred updates within 50 ms lead to one
    // redraw showing the last.
    if (holdsBack() && changesPerFile(c)) {
        m_heldTexts.insert(c, text);
        scheduleShow();
        return;
    }
    // Removed so that no pending showing can later replace this text with an older one.
    m_heldTexts.remove(c);
    SetObjectText(control(c), text);
}

QString MainWindowView::text(Control c) const
{
    // A held text is returned first, so the engine reads back what it set even before it is drawn.
    const auto held = m_heldTexts.constFind(c);
    return held != m_heldTexts.cend() ? *held : ObjectText(control(c));
}

bool MainWindowView::isChecked(Control c) const
{
    // Actions and buttons can both be checked; any other or missing control reads as unchecked.
    QObject *o = control(c);
    if (auto *action = qobject_cast<QAction *>(o))
        return action->isChecked();
    auto *button = qobject_cast<QAbstractButton *>(o);
    return button && button->isChecked();
}

void MainWindowView::setChecked(Control c, bool on)
{
    // Missing controls and other kinds are left untouched.
    QObject *o = control(c);
    if (auto *action = qobject_cast<QAction *>(o))
        action->setChecked(on);
    else if (auto *button = qobject_cast<QAbstractButton *>(o))
        button->setChecked(on);
}

int MainWindowView::value(Control c) const
{
    // 1 when the second option is checked, else 0.
    if (c == Control::optListDisplay)
        return m_window.controls().optListDisplay[1]->isChecked() ? 1 : 0;
    auto *bar = qobject_cast<QScrollBar *>(control(c));
    // Only scroll bars give a value; anything else reads 0.
    return bar ? bar->value() : 0;
}

int MainWindowView::entryCount(Control c) const
{
    auto *list = qobject_cast<QAbstractItemView *>(control(c));
    // Counts the model's rows; no list or no model gives 0.
    return list && list->model() ? list->model()->rowCount() : 0;
}

void MainWindowView::setBusyPointer(bool busy)
{
    settle();
    // Not held back: the pointer changes at once, after settle has shown any leftovers.
    if (busy)
        m_window.setCursor(Qt::BusyCursor);
    else
        m_window.unsetCursor();
}

void MainWindowView::setCaption(const QString &caption)
{
    settle();
    // Held like the per-file labels; only the latest caption is kept.
    if (holdsBack()) {
        m_heldCaption = caption;
        scheduleShow();
        return;
    }
    m_heldCaption.reset();
    m_window.setWindowTitle(caption);
}

void MainWindowView::setProgress(int percent)
{
    settle();
    // Only the latest percentage is kept while a scan runs.
    if (holdsBack()) {
        m_heldProgress = percent;
        scheduleShow();
        return;
    }
    m_heldProgress.reset();
    applyProgress(percent);
}

void MainWindowView::applyProgress(int percent)
{
    // Does nothing while the bar is not created or after releaseProgressBars.
    if (clsProgressBar *bar = m_window.ProgressBar())
        bar->setValue(percent);
}

void MainWindowView::setPreviewProgress(int percent)
{
    // The preview bar is never held back, even during a scan.
    if (clsProgressBar *bar = m_window.ProgressBar3())
        bar->setValue(percent);
}

void MainWindowView::setWizardProgress(int percent)
{
    // Searched on every call in the wizard window; nothing happens when it is not open.
    if (auto *bar = qobject_cast<clsProgressBar *>(findIn(topLevel("frmWizard"), "WizardProgressBar")))
        bar->setValue(percent);
}

QSize MainWindowView::showPreviewPicture(const QString &file)
{
    // A missing or unreadable file gives a null image and an empty QSize, leaving both boxes as
    // they were.
    const QImage picture = QImageReader(file).read();
    if (picture.isNull())
        return {};
    const MainControls &c = m_window.controls();
    // picPreviewM takes the picture at its natural size; imgPreview stretches it to the fitted size.
    c.picPreviewM->setPixmap(QPixmap::fromImage(picture));
    c.picPreviewM->adjustSize();
    // FitPreview works in twips, so the box, the picture and the marker height are converted there
    // and the placement back to pixels, offset by the box's content origin.
    const QRect box = c.picPreview->contentsRect();
    const auto twips = [](QSize pixels) {
        return QSize(PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height()));
    };
    const PreviewPlacement place =
        FitPreview(twips(box.size()), twips(c.picPreviewM->size()), PixelsToTwips(c.lblProgBarPos2->height()));
    c.imgPreview->setPixmap(c.picPreviewM->pixmap());
    c.imgPreview->setGeometry(box.left() + TwipsToPixels(place.left), box.top() + TwipsToPixels(place.top),
                              TwipsToPixels(place.width), TwipsToPixels(place.height));
    // The picture's natural size, not the fitted one.
    return picture.size();
}

void MainWindowView::clearPreviewPicture()
{
    // Both are cleared since imgPreview shows a copy of picPreviewM's pixmap.
    m_window.controls().imgPreview->clear();
    m_window.controls().picPreviewM->clear();
}

void MainWindowView::setPreviewBoxWhite(bool white)
{
    SetPreviewBackground(m_window.controls().picPreview, white);
}

void MainWindowView::openDirectory(const QString &directory)
{
    OpenDocument(directory);
}

void MainWindowView::showSettingsDialog()
{
    ShowConfigDialog(m_window);
}

void MainWindowView::quit()
{
    RunQuitCommand();
}
