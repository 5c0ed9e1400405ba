#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "ui/frmwizardcontrols.h"

class Engine;
class clsProgressBar;

// frmWizard, the download wizard: leads through one download in three steps (address and
// directory, the search, the download), driving the same scan and download as the main window
// with WizardActive set; the engine reaches its count label and progress bar through the main
// window's view. Shown modally over the main window; each opening starts at step 0.
class FrmWizard : public QDialog
{
    Q_OBJECT
public:
    FrmWizard(Engine &engine, QWidget *owner);

    // Shows the wizard modally over owner (the main window).
    static void ShowWizard(Engine &engine, QWidget *owner);

    // The current step: 0 address and directory, 1 the search, 2 the download.
    int currentStep() const { return m_step; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Every way of closing ends here.
    void done(int result) override;

private:
    void applyTexts();
    void centreOnOwner();
    // Next (+1) and Previous (-1): the count moves within the three steps, then ShowCurStep.
    void goToStep(int step);
    // Checks and shows the current step after Next or Previous changed it.
    void ShowCurStep();
    void SetWizardProgressbar();
    // On the way to the search: the directory must exist or be created; false keeps step 0.
    bool useDirectory();
    void showStep(int step);
    void search();
    void timerTick();
    void browseDirectory();
    void startDownload();
    void cancel();
    void unload();

    Engine &m_engine;
    WizardControls m_c;
    QTimer m_Timer1;
    QPointer<clsProgressBar> m_WizardProgressBar;
    int m_step = 0;
    // The step whose panel is in front.
    int m_shownStep = 0;
    int m_ticks = 0;
};
