#pragma once

#include <QDialog>
#include <QTimer>
#include <array>

class Engine;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// frmWildcards, the wildcard generator: an address with a run of asterisks, a range and the zero
// filling give the numbered address list, which the take-over button puts into the main window's
// address box. The list is rebuilt once the typing pauses; one too long for the address box is not
// built. Shown modally over the main window; the range and the zero filling are stored.
class FrmWildcards : public QDialog
{
    Q_OBJECT
public:
    FrmWildcards(Engine &engine, QWidget *parent);

    // Shows the generator modally over owner.
    static void ShowWildcards(Engine &engine, QWidget *owner);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void applyTexts();
    void loadSettings();
    // Fills txtWildcard(1) from the address, the range and the zero filling.
    void Generate();
    // Generate once the typing has paused.
    void generateLater();
    // cmdClose(0): the list into the main window's address box.
    void takeList();
    // The change handler of range box 0 (from) or 1 (to).
    void rangeChanged(int box);
    void formatClicked();
    QLineEdit *rangeBox(int box) const { return box == 0 ? m_txtFrom : m_txtTo; }

    Engine &m_engine;
    QLineEdit *m_txtAddress, *m_txtFrom, *m_txtTo;
    QPlainTextEdit *m_txtList;
    QCheckBox *m_chkFormat;
    std::array<QLabel *, 3> m_lblWild;
    std::array<QPushButton *, 2> m_cmdClose;
    // Each range box's last accepted text, which a refused change puts back.
    std::array<QString, 2> m_accepted;
    QTimer m_tmrGenerate;
    // The list as it is taken over; the box shows it one address on a line.
    QString m_list;
    bool m_changingRange = false;
};
