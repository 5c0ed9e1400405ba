#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "core/commandline.h"
#include "engine/engine.h"

class BrowserIntegration;
class MainWindow;

// The switches that add or remove the browser integration and end the program without a window.
bool IsIntegrationSwitch(StartSwitch s);
// Runs the integration step of a switch; its failure is ignored. Always 0, the process's exit code.
int RunIntegrationSwitch(StartSwitch s);

// The running program from Main to the quit command: the engine and the main window.
class Program
{
public:
    // endProcess ends the event loop; by default QCoreApplication::exit. Tests pass their own, so
    // that no event loop of theirs is ended.
    explicit Program(std::function<void()> endProcess = {});
    ~Program();

    // Main: an integration switch ends at once (false, no window, nothing read or written);
    // otherwise the normal start. True when the main window stands and the event loop should run.
    bool Main(const QStringList &arguments);
    void LoadStartupSettings();
    void StartMainWindow();
    // Runs whenever the main window becomes active.
    void ActivateMainWindow();
    void ml_quit();
    void ml_ResetConfig();

    Engine &engine() { return m_engine; }
    MainWindow *mainWindow() const { return m_window.get(); }
    // The quit command has run.
    bool hasQuit() const { return m_quit; }

private:
    void loadCheckBoxes();
    void loadToolMarks();

    std::function<void()> m_endProcess;
    Engine m_engine;
    std::unique_ptr<MainWindow> m_window;
    // Owned by the main window.
    BrowserIntegration *m_browser = nullptr;
    // Web addresses given on the command line, for the address box.
    QString m_givenAddresses;
    bool m_quit = false;
};
