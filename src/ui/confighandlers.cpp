// The settings dialog's handlers: the enabled states that depend on other controls, the filter
// scroll bars, the background preview, the directory button and when Apply becomes available.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include "core/langtext.h"
#include "core/messages.h"
#include "ui/configdialog.h"
#include "widgets/folderchoice.h"
#include "widgets/linklabel.h"
#include "ui/mainwindow.h"
#include "ui/maincontrols.h"
#include "widgets/viewstyle.h"

namespace {
constexpr int DirectoryTitleText = 105;
constexpr int TipText = 108;
constexpr int NoLimitText = 109;
} // namespace

void ConfigDialog::connectHandlers()
{
    connectDependentStates();
    connectFormatHandlers();
    connectApplyEnabling();
    // Each lambda captures its own index, so each bar updates only its own box.
    for (int i = 0; i < 4; ++i)
        connect(m_c.filters[i].bar, &QScrollBar::valueChanged, this, [this, i] { filterScrolled(i); });
    for (int i = 0; i < 3; ++i)
        connect(m_c.optBG[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires both for the button that goes off and the one that comes on; only the
            // one coming on updates the preview.
            if (on)
                backgroundChosen(i);
        });
    connect(m_c.lblTip, &LinkLabel::clicked, this,
            [] { ShowMessage(WithNewlines(LangText(TipText)), MsgIcon::Information); });
    connect(m_c.cmdDir, &QPushButton::clicked, this, &ConfigDialog::chooseDirectory);
}

void ConfigDialog::connectDependentStates()
{
    connect(m_c.chkNewDir, &QCheckBox::toggled, m_c.chkNewSubDir, &QWidget::setEnabled);
    connect(m_c.chkQuit[0], &QCheckBox::toggled, m_c.chkQuit[1], &QWidget::setEnabled);
    connect(m_c.chkFilter, &QCheckBox::toggled, this, &ConfigDialog::setFilterFieldsEnabled);
    connect(m_c.chkFingerFiles, &QCheckBox::toggled, this, &ConfigDialog::fingerFilesChanged);
}

// Every change enables Apply, except the quit boxes and the address switch.
void ConfigDialog::connectApplyEnabling()
{
    // Switching the profile alone also enables Apply. Adding or removing a format is not listed
    // here; those handlers enable Apply themselves.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             m_c.chkNewDir, m_c.chkNewSubDir, m_c.chkNotify[0], m_c.chkNotify[1], m_c.chkResetBar, m_c.chkFingerFiles, m_c.chkModernPages, m_c.chkTrueDimensions,
             m_c.chkFilter, m_c.chkIE[0], m_c.chkIE[1], m_c.chkRunWizard, m_c.optSameNames[0], m_c.optSameNames[1],
             m_c.optSameNames[2], m_c.optView[0], m_c.optView[1], m_c.optBG[0], m_c.optBG[1], m_c.optBG[2]})
        connect(b, &QAbstractButton::toggled, this, &ConfigDialog::enableApply);
    for (QLineEdit *edit : {m_c.txtDir, m_c.txtFilter})
        connect(edit, &QLineEdit::textChanged, this, &ConfigDialog::enableApply);
    for (const FilterControls &f : m_c.filters)
        connect(f.bar, &QScrollBar::valueChanged, this, &ConfigDialog::enableApply);
    connect(m_c.cboProfile, &QComboBox::currentIndexChanged, this, &ConfigDialog::enableApply);
    for (QSpinBox *spin : {m_c.spnConnections, m_c.spnRetries})
        connect(spin, &QSpinBox::valueChanged, this, &ConfigDialog::enableApply);
}

void ConfigDialog::enableApply()
{
    m_c.cmdApply->setEnabled(true);
}

void ConfigDialog::setFilterFieldsEnabled(bool on)
{
    for (const FilterControls &f : m_c.filters) {
        f.box->setEnabled(on);
        f.bar->setEnabled(on);
    }
    m_c.txtFilter->setEnabled(on);
    m_c.lblTip->setEnabled(on);
}

// The fields follow whether chkFilter can be used, not its tick: with probing on they are usable
// even while chkFilter is unticked, until chkFilter is clicked.
void ConfigDialog::fingerFilesChanged()
{
    // Ticking chkFingerFiles disables chkFilter and every filter field. Unticking it enables them
    // all, whatever chkFilter's tick, until chkFilter's toggled handler sets them by its tick.
    m_c.chkFilter->setEnabled(!m_c.chkFingerFiles->isChecked());
    setFilterFieldsEnabled(m_c.chkFilter->isEnabled());
}

void ConfigDialog::filterScrolled(int index)
{
    // The focus moves only while the bar is visible, so a value set before the dialog shows leaves
    // the focus alone.
    if (m_c.filters[index].bar->isVisible())
        m_c.filters[index].box->setFocus();
    showFilterValue(index);
}

void ConfigDialog::showFilterValue(int index)
{
    const int value = m_c.filters[index].bar->value();
    // A bar value of -120 shows "120"; 0 shows the no-limit text.
    m_c.filters[index].box->setText(value == 0 ? LangText(NoLimitText) : QString::number(-value));
}

void ConfigDialog::backgroundChosen(int index)
{
    // Choice 0 previews the main window's background picture; the other two clear the preview.
    if (index == 0)
        m_c.picPrevPic->setPixmap(m_main.controls().picBG->pixmap());
    else
        m_c.picPrevPic->clear();
    QPalette p = m_c.picPreview->palette();
    // Choice 2 uses the palette's button colour; choices 0 and 1 use white.
    p.setColor(QPalette::Window, index == 2 ? p.color(QPalette::Button) : QColor(Qt::white));
    m_c.picPreview->setPalette(p);
}

void ConfigDialog::chooseDirectory()
{
    // The folder choice starts at the box's current text; an empty result leaves the box
    // unchanged.
    const QString chosen = ChooseFolder(&m_main, m_c.txtDir->text(), LangText(DirectoryTitleText));
    if (!chosen.isEmpty())
        m_c.txtDir->setText(chosen);
}
