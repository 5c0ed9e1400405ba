#pragma once

#include <QObject>

#include "browser/browseraddress.h"

class MainWindow;

// The main window's browser commands: cmdGrabURL and ml_FindnScan take the open browser's address,
// ml_PopUpKiller switches the pop-up blocker that tmrPopUp runs once a second. A child of the main
// window, which it serves.
class BrowserIntegration : public QObject
{
    Q_OBJECT
public:
    explicit BrowserIntegration(MainWindow &window);

    BrowserAddress &address() { return m_address; }
    // The click of ml_PopUpKiller: outside the start-up it flips the check mark and stores it; in
    // every case the timer runs exactly while the entry is checked.
    void popUpKillerClicked();
    // ml_FindnScan: takes the browser's address and scans when the address box changed.
    void findAndScan();
    // The start from the browser's button ("-iestart"): the address the "iexplore" helper gives
    // goes into the address box, and the pictures the browser showed on that page, when it handed
    // any over, are evaluated into the found list.
    void startFromBrowser();

private:
    MainWindow &m_window;
    BrowserAddress m_address;
};
