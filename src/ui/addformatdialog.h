#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The text with every character removed that is not a hyphen, blank, underscore, ASCII letter,
// small umlaut, digit or asterisk; the kept characters stay in order.
QString TrimAlphaNumeric(const QString &text);

// frmAddFormat: asks for one file extension for the settings dialog's chosen profile. OK is
// available only while the typed text keeps an allowed character.
class AddFormatDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AddFormatDialog(QWidget *owner);

    // The language texts and the look; false when the texts failed (the program is then ending).
    bool prepare();
    // The typed extension, trimmed to its allowed characters.
    QString extension() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyTexts();
    void textChanged();

    QLabel *m_lblText[2];
    QLineEdit *m_txtNewFormat;
    QPushButton *m_cmdOK, *m_cmdCancel;
};
