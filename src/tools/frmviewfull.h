#pragma once

#include <QDialog>

class FrmView;
class QLabel;
class QPushButton;

// frmViewFull: the picture chosen in the viewer, fitted to the whole screen on black, with
// previous and next that wrap around. A click or Esc closes it. Shown modally over the viewer.
class FrmViewFull : public QDialog
{
    Q_OBJECT
public:
    explicit FrmViewFull(FrmView &view);

    // The index in the viewer's list of the file shown.
    int CurrentIndex() const { return m_CurrentIndex; }
    // Shows file CurrentIndex, which wraps around at both ends of the list.
    void SetImgViewFull();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyTexts();
    void step(int by);

    FrmView &m_view;
    QLabel *m_imgViewFull;
    QPushButton *m_cmdPrevious, *m_cmdNext;
    int m_CurrentIndex = 0;
};
