/*
 * Runs the download wizard, a modal dialog whose three panels are moved between by Next and
 * Previous through goToStep and ShowCurStep. Each non-spontaneous show resets the step and tick
 * counts and rebuilds the progress bar. It also copies the address from the main window's view and
 * the output directory from the settings, and sets WizardActive. The search step runs
 * ScanAddresses in place while a half-second timer animates the searching label. Every close
 * passes through done() into unload(), which clears WizardActive once and may ask whether the
 * wizard should open again at start-up.
 */
#include "ui/frmwizard.h"

#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/appdir.h"
#include "core/langtext.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "download/downloaddriver.h"
#include "engine/engine.h"
#include "engine/stopreset.h"
#include "lists/foundlistops.h"
#include "scan/scandriver.h"
#include "widgets/folderchoice.h"
#include "widgets/languagetexts.h"
#include "widgets/linklabel.h"
#include "widgets/modalwindow.h"
#include "widgets/progressbar.h"
#include "widgets/viewstyle.h"

namespace {
constexpr int BrowseText = 182;
constexpr int SearchingText = 183;
constexpr int StepTexts[] = {184, 185, 186};
constexpr int MainTexts[] = {187, 188, 189, 190, 191};
constexpr int CaptionText = 192;
constexpr int CancelText = 193;
constexpr int StartText = 194;
constexpr int NextText = 195;
constexpr int PreviousText = 196;
constexpr int FoundCountText = 197;
constexpr int SearchDoneText = 198;
constexpr int AskAgainTexts[] = {199, 200};
constexpr int SearchingDotsText = 201;
constexpr int CloseText = 202;
constexpr int FolderTitleText = 105;

// Half a second between steps of the searching dots.
constexpr int Timer1IntervalMs = 500;
} // namespace

FrmWizard::FrmWizard(Engine &engine, QWidget *owner) : QDialog(owner), m_engine(engine), m_c(CreateWizardControls(this))
{
    setObjectName(QStringLiteral("frmWizard"));
    // Fixed dialog border with its own icon; no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The icon is read from the icons folder beside the program.
    setWindowIcon(QIcon(ApplicationDirectory() + QLatin1String("/icons/vantrel.png")));
    showStep(0);
    // The callback reapplies every text on each language change; its flag is ignored.
    RegisterLanguageTexts(objectName(), this, [this](bool) { applyTexts(); });

    m_Timer1.setObjectName(QStringLiteral("Timer1"));
    m_Timer1.setInterval(Timer1IntervalMs);
    connect(&m_Timer1, &QTimer::timeout, this, &FrmWizard::timerTick);
    connect(m_c.cmdNext, &QPushButton::clicked, this, [this] { goToStep(m_step + 1); });
    connect(m_c.cmdPrevious, &QPushButton::clicked, this, [this] { goToStep(m_step - 1); });
    connect(m_c.cmdDownload, &QPushButton::clicked, this, &FrmWizard::startDownload);
    connect(m_c.cmdCancel, &QPushButton::clicked, this, &FrmWizard::cancel);
    connect(m_c.lblDir, &LinkLabel::clicked, this, &FrmWizard::browseDirectory);
}

void FrmWizard::ShowWizard(Engine &engine, QWidget *owner)
{
    FrmWizard wizard(engine, owner);
    ShowModal(wizard);
}

void FrmWizard::applyTexts()
{
    setWindowTitle(RequireLangText(CaptionText));
    m_c.lblDir->setText(RequireLangText(BrowseText));
    m_c.lblSearching[0]->setText(RequireLangText(SearchingText));
    for (int i = 0; i < 3; ++i)
        m_c.lblSteps[i]->setText(RequireLangText(StepTexts[i]));
    for (int i = 0; i < 5; ++i)
        m_c.lblMain[i]->setText(RequireLangText(MainTexts[i]));
    // The address typed into txtURL takes the place of VAR in lblMain[2].
    m_c.lblMain[2]->setText(m_c.lblMain[2]->text().replace(QLatin1String("VAR"), m_c.txtURL->text()));
    m_c.cmdCancel->setText(RequireLangText(CancelText));
    m_c.cmdDownload->setText(RequireLangText(StartText));
    m_c.cmdNext->setText(RequireLangText(NextText));
    m_c.cmdPrevious->setText(RequireLangText(PreviousText));
    m_c.lblSearching[1]->setText(
        RequireLangText(FoundCountText).replace(QLatin1String("VAR"), QString::number(m_engine.found.count())));
    m_c.lblSearching[2]->setText(RequireLangText(SearchDoneText));
}

void FrmWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show from the window system, such as restoring the dialog, does not restart the wizard.
    // Neither does a failed application of the language texts.
    if (event->spontaneous() || !ApplyLanguageTexts(objectName(), false))
        return;
    centreOnOwner();
    ApplyViewStyle();
    // Set before the step reset so the scan and download run in wizard mode; unload clears it.
    m_engine.scan.WizardActive = true;
    m_step = 0;
    m_ticks = 0;
    SetWizardProgressbar();
    m_c.fraMain[0]->raise();
    m_c.txtURL->setText(m_engine.view().text(Control::txtURL));
    m_c.txtDir->setText(Key::OutputDir.value());
}

void FrmWizard::centreOnOwner()
{
    // At start-up the owner has only just been placed, before the desktop told where its frame is.
    if (!parentWidget())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(parentWidget()->window()->geometry().center());
    move(frame.topLeft());
}

void FrmWizard::SetWizardProgressbar()
{
    // The QPointer is null once the bar is gone, so deleting through it is harmless then.
    delete m_WizardProgressBar;
    m_WizardProgressBar = new clsProgressBar(this);
    // The main window's view finds the bar by this name.
    m_WizardProgressBar->setObjectName(QStringLiteral("WizardProgressBar"));
    // The bar is placed where the hidden lblProgBarPos marker lies.
    CreateBarAtMarker(*m_WizardProgressBar, m_c.lblProgBarPos);
}

void FrmWizard::goToStep(int step)
{
    // There is no step before the first or after the last.
    if (step < 0 || step > 2)
        return;
    m_step = step;
    ShowCurStep();
}

void FrmWizard::ShowCurStep()
{
    // Going back to step 0 stops a scan that is still running.
    if (m_step == 0 && m_engine.scan.IsScanning)
        StopAll(m_engine);
    // A directory that was declined, or could not be created, sends the wizard to step 0; coming
    // back from the last step (the directory gone meanwhile) it shows that step too, so that what
    // is shown never parts from the count.
    if (m_step == 1 && !useDirectory()) {
        m_step = 0;
        if (m_shownStep != 0)
            showStep(0);
        return;
    }
    showStep(m_step);
    // search() returns only after ScanAddresses has returned.
    if (m_step == 1)
        search();
    else if (m_step == 2)
        m_c.cmdDownload->setFocus();
}

bool FrmWizard::useDirectory()
{
    return UseTypedDirectory(m_c.txtDir, m_engine);
}

void FrmWizard::showStep(int step)
{
    m_shownStep = step;
    for (int i = 0; i < 3; ++i) {
        QFont font = m_c.lblSteps[i]->font();
        // Only the current step's label is bold, and only its panel is enabled.
        font.setBold(i == step);
        m_c.lblSteps[i]->setFont(font);
        m_c.fraMain[i]->setEnabled(i == step);
    }
    // The heading repeats the current step's label.
    m_c.lblMain[0]->setText(m_c.lblSteps[step]->text());
    m_c.fraMain[step]->raise();
    // Next is greyed on the last step and Previous on the first.
    m_c.cmdNext->setEnabled(step != 2);
    m_c.cmdPrevious->setEnabled(step != 0);
}

void FrmWizard::search()
{
    const QString address = m_c.txtURL->text();
    // The main window's address box is given the same address.
    m_engine.view().setText(Control::txtURL, address);
    m_c.lblMain[2]->setText(LangText(MainTexts[2]).replace(QLatin1String("VAR"), address));
    m_c.lblSearching[2]->hide();
    m_c.lblSearching[0]->show();
    m_c.cmdNext->setEnabled(false);
    // The timer runs only for the length of ScanAddresses, and Next stays greyed meanwhile.
    m_Timer1.start();
    ScanAddresses(m_engine);
    m_Timer1.stop();
    m_c.cmdNext->setEnabled(true);
    m_c.cmdNext->setFocus();
    m_c.lblSearching[0]->hide();
    m_c.lblSearching[2]->show();
}

void FrmWizard::timerTick()
{
    ++m_ticks;
    // One dot more on each tick, starting again after three.
    if (m_engine.scan.IsScanning)
        m_c.lblSearching[0]->setText(LangText(SearchingDotsText) + QString(m_ticks % 4, u'.'));
}

void FrmWizard::browseDirectory()
{
    const QString chosen = ChooseFolder(this, m_c.txtDir->text(), LangText(FolderTitleText));
    // An empty result means no folder was chosen, so the typed text stays.
    if (!chosen.isEmpty())
        m_c.txtDir->setText(chosen);
}

void FrmWizard::startDownload()
{
    // Start and Previous stay greyed after a download. Relabelling Cancel to Close makes unload
    // skip the start-up question.
    m_c.cmdDownload->setEnabled(false);
    m_c.cmdPrevious->setEnabled(false);
    DownloadSelected(m_engine);
    m_engine.view().openDirectory(m_engine.OutputDir);
    m_c.cmdCancel->setText(LangText(CloseText));
}

void FrmWizard::cancel()
{
    if (m_engine.scan.IsScanning)
        StopAll(m_engine);
    if (m_engine.flags.IsDownloading)
        EndDownload(m_engine);
    // A cancel always empties the found list, after stopping whatever runs.
    ClearFoundList(m_engine);
    reject();
}

void FrmWizard::keyPressEvent(QKeyEvent *event)
{
    // Esc is the cancel button's key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        m_c.cmdCancel->click();
    else
        QDialog::keyPressEvent(event);
}

void FrmWizard::done(int result)
{
    // unload runs before the dialog closes, on every way of closing.
    unload();
    QDialog::done(result);
}

void FrmWizard::unload()
{
    // Because of this check, a second call does nothing.
    if (!m_engine.scan.WizardActive)
        return;
    m_Timer1.stop();
    m_engine.scan.WizardActive = false;
    // Closed before a download was started: should the wizard come again at start-up?
    if (m_c.cmdCancel->text() != LangText(CancelText) || Key::RunWizard.intValue() != 1)
        return;
    // The two texts are joined with a blank line between them.
    const QString question = LangText(AskAgainTexts[0]) + QLatin1String("\r\n\r\n") + LangText(AskAgainTexts[1]);
    // Only a No turns RunWizard off; Yes leaves it at 1.
    if (ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::No)
        Key::RunWizard.save(0);
}
