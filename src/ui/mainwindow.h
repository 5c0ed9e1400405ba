#pragma once

#include <QMainWindow>
#include <memory>

#include "ui/maincontrols.h"
#include "ui/mainmenu.h"
#include "ui/mainwindowview.h"

class Engine;
class MainBackground;
class clsProgressBar;

// frmMain: the address and scan options, the found list with its preview, the download controls
// and the menus. It shows the engine's state (it is the engine's view) and hands the buttons to
// the engine's entry points; it holds neither the scan nor the download.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Engine &engine, QWidget *parent = nullptr);
    ~MainWindow() override;

    Engine &engine() const { return m_engine; }
    const MainControls &controls() const { return m_c; }
    MainMenu &menu() { return m_menu; }
    EngineView &view() { return m_view; }
    MainBackground *background() const { return m_background; }

    // Creates ProgressBar over lblProgBarPos(0) and ProgressBar3 inside picPreview over lblProgBarPos(2).
    void SetProgressbar();
    void releaseProgressBars();
    clsProgressBar *ProgressBar() const { return m_progressBar.get(); }
    clsProgressBar *ProgressBar3() const { return m_progressBar3.get(); }

    // Lists the language files in flbLanguage and makes one entry of the language menu for each,
    // checked when it is the language of setting Language.
    void fillLanguageMenu();

    // The first showing places the window in the middle of the screen.
    void showCentred();

signals:
    // The window became the active window (also at its first showing).
    void activated();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void connectScanOptions();
    void connectListControls();
    void connectMenu();
    void connectToolsMenu();
    void scrLevelChanged(int value);
    void txtURLChanged(const QString &text);
    void focusChanged(QWidget *now);
    void languageChosen(QAction *entry);
    void modeChosen(const QString &mode);

    Engine &m_engine;
    MainBackground *m_background;
    MainControls m_c;
    MainMenu m_menu;
    MainWindowView m_view;
    std::unique_ptr<clsProgressBar> m_progressBar, m_progressBar3;
    // Ended before the widgets go, whose destruction moves the focus.
    QMetaObject::Connection m_focusConnection;
    // The deep-level warning has been shown in this run.
    bool m_LevelWarningShown = false;
};
