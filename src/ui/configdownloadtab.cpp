// The "Download" tab of the settings dialog: target directory, file-type profile, notices, probing
// and connections.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/settingkeys.h"
#include "widgets/accessiblenames.h"
#include "ui/configcontrols.h"
#include "widgets/namedwidget.h"
#include "widgets/objecttext.h"

namespace {
void targetFrame(ConfigControls &c, QWidget *page)
{
    // The target frame is fraConfig(4).
    QGroupBox *box = AddConfigFrame(c, page, 4);
    auto *layout = new QVBoxLayout(box);
    auto *row = new QHBoxLayout;
    c.txtDir = MakeNamed<QLineEdit>(box, QStringLiteral("txtDir"));
    c.cmdDir = MakeNamed<QPushButton>(box, QStringLiteral("cmdDir"));
    // This caption is set here; no language text replaces it, since Captions has no cmdDir entry.
    c.cmdDir->setText(QStringLiteral("..."));
    c.cmdDir->setFixedWidth(32);
    row->addWidget(c.txtDir);
    row->addWidget(c.cmdDir);
    layout->addLayout(row);
    c.chkNewDir = MakeNamed<QCheckBox>(box, QStringLiteral("chkNewDir"));
    c.chkNewSubDir = MakeNamed<QCheckBox>(box, QStringLiteral("chkNewSubDir"));
    // chkNewSubDir stays disabled until chkNewDir is ticked, through connectDependentStates.
    c.chkNewSubDir->setEnabled(false);
    layout->addWidget(c.chkNewDir);
    AddIndented(layout, c.chkNewSubDir);
}

void formatsFrame(ConfigControls &c, QWidget *page)
{
    QGroupBox *box = AddConfigFrame(c, page, 5);
    auto *layout = new QGridLayout(box);
    c.lblProfile = MakeNamed<QLabel>(box, QStringLiteral("lblProfile"));
    c.cboProfile = MakeNamed<QComboBox>(box, QStringLiteral("cboProfile"));
    c.cboFormat = MakeNamed<QComboBox>(box, QStringLiteral("cboFormat"));
    c.cmdAddFormat = MakeNamed<QPushButton>(box, QStringLiteral("cmdAddFormat"));
    c.cmdRemoveFormat = MakeNamed<QPushButton>(box, QStringLiteral("cmdRemoveFormat"));
    layout->addWidget(c.lblProfile, 0, 0);
    // The profile box spans both button columns; column 0 stretches, so the format box takes the
    // spare width.
    layout->addWidget(c.cboProfile, 0, 1, 1, 2);
    layout->addWidget(c.cboFormat, 1, 0);
    layout->addWidget(c.cmdAddFormat, 1, 1);
    layout->addWidget(c.cmdRemoveFormat, 1, 2);
    layout->setColumnStretch(0, 1);
}

void noticesFrame(ConfigControls &c, QWidget *page)
{
    QGroupBox *box = AddConfigFrame(c, page, 7);
    auto *layout = new QVBoxLayout(box);
    // Created in the order 1, 0, so chkNotify(1) stands above chkNotify(0); the array index stays
    // the same as the object-name index.
    for (int i : {1, 0}) {
        c.chkNotify[i] = MakeNamed<QCheckBox>(box, IndexedName("chkNotify", i));
        layout->addWidget(c.chkNotify[i]);
    }
    c.chkResetBar = MakeNamed<QCheckBox>(box, QStringLiteral("chkResetBar"));
    layout->addWidget(c.chkResetBar);
    for (int i = 0; i < 2; ++i)
        c.chkQuit[i] = MakeNamed<QCheckBox>(box, IndexedName("chkQuit", i));
    // chkQuit(1) follows chkQuit(0)'s tick through connectDependentStates.
    c.chkQuit[1]->setEnabled(false);
    layout->addWidget(c.chkQuit[0]);
    AddIndented(layout, c.chkQuit[1]);
}

void scanFrame(ConfigControls &c, QWidget *page)
{
    // The probing and connections frame is fraConfig(9).
    QGroupBox *box = AddConfigFrame(c, page, 9);
    auto *layout = new QVBoxLayout(box);
    c.chkFingerFiles = MakeNamed<QCheckBox>(box, QStringLiteral("chkFingerFiles"));
    c.chkModernPages = MakeNamed<QCheckBox>(box, QStringLiteral("chkModernPages"));
    c.chkTrueDimensions = MakeNamed<QCheckBox>(box, QStringLiteral("chkTrueDimensions"));
    layout->addWidget(c.chkFingerFiles);
    layout->addWidget(c.chkModernPages);
    layout->addWidget(c.chkTrueDimensions);
    auto *numbers = new QGridLayout;
    c.lblConnections = MakeNamed<QLabel>(box, QStringLiteral("lblConnections"));
    c.spnConnections = MakeNamed<QSpinBox>(box, QStringLiteral("spnConnections"));
    // QSpinBox clamps any value set later into this range.
    c.spnConnections->setRange(MinConnectionsPerServer, MaxConnectionsPerServer);
    c.lblRetries = MakeNamed<QLabel>(box, QStringLiteral("lblRetries"));
    c.spnRetries = MakeNamed<QSpinBox>(box, QStringLiteral("spnRetries"));
    // A value of 0 allows no retries.
    c.spnRetries->setRange(0, MaxRetries);
    int row = 0;
    // The connections pair lands on row 0 and the retries pair on row 1; row advances after each
    // spin box is placed.
    for (auto [label, spin] : {std::pair{c.lblConnections, c.spnConnections}, std::pair{c.lblRetries, c.spnRetries}}) {
        NameAfterLabel(spin, label);
        numbers->addWidget(label, row, 0);
        numbers->addWidget(spin, row++, 1);
    }
    // Column 2 absorbs the extra width, keeping each label and spin box at the left.
    numbers->setColumnStretch(2, 1);
    layout->addLayout(numbers);
}
} // namespace

void CreateDownloadTab(ConfigControls &c)
{
    QWidget *page = NewConfigPage(c);
    targetFrame(c, page);
    formatsFrame(c, page);
    noticesFrame(c, page);
    scanFrame(c, page);
    FinishConfigPage(page);
}
