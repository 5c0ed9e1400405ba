#pragma once

#include <QTimer>
#include <QWidget>
#include <array>

class Engine;
class LinkLabel;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

// frmView, the picture viewer: the pictures of a directory (setting ViewerDir, else the download
// directory) in a list that refreshes itself while files arrive, and a preview of the chosen one
// with scroll bars for large pictures; a double click shows it full screen (frmViewFull). A
// window beside the main window, one at a time, gone when closed.
class FrmView : public QWidget
{
    Q_OBJECT
public:
    FrmView(Engine &engine, QWidget *parent);

    // Shows the viewer beside owner, bringing an open one to the front.
    static void ShowViewer(Engine &engine, QWidget *owner);

    // The files of flbPics: how many, the full path of one, and the selected one (-1 for none).
    int fileCount() const;
    QString filePath(int index) const;
    int selectedIndex() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void createPreview();
    void applyTexts();
    void activated();
    // Re-reads flbPics when the directory's picture names differ from those it shows.
    void refreshList();
    void showFile(int row);
    // Moves the picture by the scroll bars; a dragged thumb moves the tip labels as well.
    void scrolled(bool dragging);
    void chooseDirectory();
    void showFullScreen();

    Engine &m_engine;
    QLineEdit *m_txtDir;
    QPushButton *m_cmdDir, *m_cmdClose;
    QListWidget *m_flbPics;
    QCheckBox *m_chkRefresh;
    QTimer m_tmrRefresh;
    // picPreview(0), the fixed viewing area, and picPreview(1), the picture inside it.
    QFrame *m_area;
    QLabel *m_picture;
    QScrollBar *m_VScroll, *m_HScroll;
    std::array<LinkLabel *, 2> m_lblTip;
    QFrame *m_Shape2;
};
