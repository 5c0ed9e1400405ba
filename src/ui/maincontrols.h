#pragma once

class Engine;
class FoundListView;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QWidget;

// The controls of the main window's client area, each with its window name as object name and
// its German caption and initial state. The client area owns them.
struct MainControls {
    QLineEdit *txtURL;
    QPushButton *cmdGrabURL;
    QLabel *lblLevel;
    QLineEdit *txtLevel;
    QScrollBar *scrLevel;
    QCheckBox *chkDirectDownload, *chkLevelOnly, *chkServerOnly;
    QPushButton *cmdScan;
    QLabel *lblScanState, *lblFoundPics;
    FoundListView *lstFoundURLs;
    QLabel *lblFileInfo[3];
    QCheckBox *chkPreview;
    QFrame *picPreview;
    QLabel *imgPreview;
    QPushButton *cmdClearList;
    QCheckBox *chkClearList;
    QRadioButton *optListDisplay[2];
    QPushButton *cmdGrab;
    // Markers of where the main bar and the preview's bar stand; never shown.
    QLabel *lblProgBarPos0, *lblProgBarPos2;
    QLabel *lblDownloadedPics;
    QTimer *tmrPopUp;
    // Hidden helpers: the browser link, the preview's measuring box, the language file list and
    // the built-in background picture.
    QLineEdit *txtActURL;
    QLabel *picPreviewM;
    QListWidget *flbLanguage;
    QLabel *picBG;
};

MainControls CreateMainControls(QWidget *client, Engine &engine);
