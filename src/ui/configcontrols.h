#pragma once

class LinkLabel;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// One filter of the settings dialog: its label, the read-only box that shows the limit and the
// scroll bar that sets it.
struct FilterControls {
    QLabel *label;
    QLineEdit *box;
    QScrollBar *bar;
};

// The controls of frmConfig, each with its window name as object name.
struct ConfigControls {
    QTabWidget *tabConfig;
    // fraConfig(0) to fraConfig(9).
    QGroupBox *fraConfig[10];

    // Tab "Download".
    QLineEdit *txtDir;
    QPushButton *cmdDir;
    QCheckBox *chkNewDir, *chkNewSubDir;
    QLabel *lblProfile;
    QComboBox *cboProfile, *cboFormat;
    QPushButton *cmdAddFormat, *cmdRemoveFormat;
    QCheckBox *chkNotify[2];
    QCheckBox *chkResetBar;
    QCheckBox *chkQuit[2];
    QCheckBox *chkFingerFiles, *chkModernPages, *chkTrueDimensions;
    QLabel *lblConnections, *lblRetries;
    QSpinBox *spnConnections, *spnRetries;

    // Tab "Erweitert".
    QRadioButton *optSameNames[3];
    QCheckBox *chkFilter;
    // scrFilterH, scrFilterW, scrFilterMin, scrFilterMax with lblFilter(0), (1), (3), (4).
    FilterControls filters[4];
    QLabel *lblKeywords;
    QLineEdit *txtFilter;
    LinkLabel *lblTip;
    QCheckBox *chkIE[2];
    // How the extension gets into the browser, in two steps.
    QLabel *lblBrowserExtension;

    // Tab "Programmablauf".
    QCheckBox *chkRunWizard, *chkDontSaveURLs;
    QRadioButton *optView[2];
    QRadioButton *optBG[3];
    QLabel *lblPreview;
    QFrame *picPreview;
    QLabel *picPrevPic;

    QPushButton *cmdOK, *cmdCancel, *cmdApply;
};

// Builds the three tabs into the dialog's tab control; the dialog owns every control.
void CreateDownloadTab(ConfigControls &c);
void CreateAdvancedTab(ConfigControls &c);
void CreateProgramTab(ConfigControls &c);

// Helpers of the tab builders: a new page of tabConfig, a framed group fraConfig(index) on it,
// a control indented below the one it depends on, and the page's closing stretch.
QWidget *NewConfigPage(ConfigControls &c);
QGroupBox *AddConfigFrame(ConfigControls &c, QWidget *page, int index);
void AddIndented(QVBoxLayout *layout, QWidget *control);
void FinishConfigPage(QWidget *page);
