#pragma once

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The controls of the site exchange window, each with its window name as object name, its German
// caption and its initial state. The window owns them.
struct ExchangeControls {
    QLabel *lblExchange[4];
    QComboBox *cboExchange;
    QTabWidget *tabExchange;
    // The pages of the two tabs: finding addresses and submitting one.
    QFrame *fraExchange[2];
    QPushButton *cmdFind;
    QListWidget *lstExchange;
    QGroupBox *fraURLDetails;
    // A link to the chosen address.
    QLabel *lblURL;
    QLabel *lblURLDescription;
    QPushButton *cmdApply, *cmdOpen, *cmdReport;
    QLineEdit *txtSubmitURL;
    QPushButton *cmdApplyFrom;
    QPlainTextEdit *txtSubmitURLDesc;
    QPushButton *cmdSubmit;
    QPushButton *cmdClose;
};

// What the address box of the submit tab holds at rest.
inline constexpr char SubmitURLStart[] = "http://www.";
// The longest description a submission carries.
inline constexpr int SubmitDescriptionMax = 80;

ExchangeControls CreateExchangeControls(QWidget *window);
