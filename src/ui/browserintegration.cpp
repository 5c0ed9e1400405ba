/*
 * Wires the main window's browser controls to a BrowserAddress built on the address box and the
 * actual-address box. The grab button and the find-and-scan entry take the browser's address, and
 * the pop-up entry switches a timer whose timeouts call KillPopUps. startFromBrowser turns the
 * pictures reported for the current page into candidates for ScanShownFiles. All shared state
 * lives in the main window's controls and the engine's flags.
 */
#include "ui/browserintegration.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "browser/popupblocker.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "scan/evaluation.h"
#include "scan/scandriver.h"
#include "ui/mainwindow.h"

BrowserIntegration::BrowserIntegration(MainWindow &window)
    : QObject(&window), m_window(window), m_address(window.controls().txtURL, window.controls().txtActURL)
{
    const MainControls &c = window.controls();
    const MainMenu &m = window.menu();
    connect(c.cmdGrabURL, &QPushButton::clicked, this, [this] { m_address.GrabURL(); });
    connect(m.ml_FindnScan, &QAction::triggered, this, [this] { findAndScan(); });
    // The entry has already ticked itself; the click decides.
    connect(m.ml_PopUpKiller, &QAction::triggered, this, [this](bool on) {
        // QAction has already toggled the check mark before triggered arrives; undoing it here
        // lets popUpKillerClicked flip it once and store the result. While the engine is starting,
        // no flip follows, so such a click leaves the entry as it was.
        m_window.menu().ml_PopUpKiller->setChecked(!on);
        popUpKillerClicked();
    });
    connect(c.tmrPopUp, &QTimer::timeout, this, [] { KillPopUps(); });
}

void BrowserIntegration::popUpKillerClicked()
{
    QAction *entry = m_window.menu().ml_PopUpKiller;
    // During start-up the check mark is taken as it stands and nothing is saved; only the timer is
    // matched to it.
    if (!m_window.engine().flags.IsStarting) {
        entry->setChecked(!entry->isChecked());
        Key::PopUpKiller.save(entry->isChecked() ? 1 : 0);
    }
    QTimer *timer = m_window.controls().tmrPopUp;
    if (entry->isChecked())
        timer->start();
    else
        timer->stop();
}

void BrowserIntegration::findAndScan()
{
    QLineEdit *txtURL = m_window.controls().txtURL;
    const QString before = txtURL->text();
    m_address.GrabURL();
    // Scans only when GrabURL changed the box; grabbing the same address again does nothing more.
    if (txtURL->text() != before)
        ScanAddresses(m_window.engine());
}

void BrowserIntegration::startFromBrowser()
{
    if (!m_address.RequestWindowInfo(QStringLiteral("iexplore"), false))
        return;
    const QString page = m_window.controls().txtURL->text();
    const std::optional<ShownPictures> shown = m_address.ShownPicturesOf(page);
    if (!shown || shown->pictures.isEmpty())
        return;
    // Sizes of zero or below become empty strings, e.g. height 0 gives "" while width 640 gives
    // "640".
    const auto side = [](int pixels) { return pixels > 0 ? QString::number(pixels) : QString(); };
    QList<Candidate> files;
    for (const ShownPicture &p : shown->pictures)
        files.append({p.address, side(p.height), side(p.width)});
    ScanShownFiles(m_window.engine(), page, files);
}
