#pragma once

#include <QDialog>

class QLabel;

// frmInfo, the about box that the menu entry ml_infos shows modally: the program's name and
// version, what it does, its credits and its web site as a link. Its texts (language texts 80 to
// 87 and 144) are applied whenever it becomes active, as every window's are.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    // "Vantrel " + major + "." + minor, followed by "." + revision when that is not 0.
    static QString VersionText(int major, int minor, int revision);

protected:
    bool event(QEvent *event) override;

private:
    void applyTexts();

    QLabel *m_version;
    QLabel *m_link;
};

// Shows the about box modally, centred on the screen, over owner.
void ShowAboutBox(QWidget *owner);
