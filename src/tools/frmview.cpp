/*
 * Builds the picture viewer: a read-only directory box, a list of picture files, a refresh check
 * box and a preview area in which a picture label moves under two scroll bars. Each activation
 * applies the texts and style, takes the directory from ViewerDirectory, lists its pictures and
 * starts the 500 ms refresh timer if the box is ticked. Choosing a row loads that picture and
 * enables the scroll bars that PreviewScrollMaximum gives a maximum. Scroll values are twips,
 * turned into pixels only when widgets move. A double click opens FrmViewFull modally, which reads
 * this list through fileCount, filePath and selectedIndex.
 */
#include "tools/frmview.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "core/langtext.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "download/filesystem.h"
#include "engine/engine.h"
#include "tools/frmviewfull.h"
#include "tools/frmviewpicture.h"
#include "tools/picturefit.h"
#include "tools/picturefolder.h"
#include "tools/toolform.h"
#include "widgets/folderchoice.h"
#include "widgets/languagetexts.h"
#include "widgets/linklabel.h"
#include "widgets/twips.h"
#include "widgets/modalwindow.h"
#include "widgets/namedwidget.h"
#include "widgets/objecttext.h"
#include "widgets/viewstyle.h"

namespace {
constexpr int RefreshText = 73;
constexpr int TipText = 74;
constexpr int CloseText = 75;
constexpr int CaptionText = 76;
constexpr int TipMessageText = 77;
constexpr int FolderTitleText = 169;

constexpr int RefreshIntervalMs = 500;

// The viewing area and the places inside it, in twips: the scroll bars lie over its right and
// bottom edge, the corner square between them, the tips at its top-right corner.
constexpr int AreaWidth = 5355;
constexpr int AreaHeight = 5055;
constexpr int ScrollBarLeft = 5100;
constexpr int ScrollBarTop = 4800;
constexpr int TipLeft = 4560;
constexpr int TipHeight = 255;

// The first field of each entry must match the object name that createControls or createPreview
// gives the control. The right edges end at 538, which leaves an 8-unit margin in the 546-wide
// form.
constexpr FormPlace Places[] = {
    {"txtDir", 8, 8, 496, 22},       {"cmdDir", 508, 8, 30, 22},
    {"flbPics", 8, 38, 165, 340},    {"picPreview(0)", 181, 38, 357, 337},
    {"chkRefresh", 8, 388, 300, 22}, {"cmdClose", 438, 386, 100, 26},
};
constexpr int FormWidth = 546;
constexpr int FormHeight = 420;

// Preview positions are kept in twips, the unit of the scroll values, and are turned into pixels
// only here.
QPoint twips(int left, int top)
{
    return {TwipsToPixels(left), TwipsToPixels(top)};
}

QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left, top), QSize(TwipsToPixels(width), TwipsToPixels(height))};
}

// Without autofill, a plain QFrame or QLabel shows its parent's background and ignores the
// palette's Window colour.
void paintWhite(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
} // namespace

FrmView::FrmView(Engine &engine, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      m_engine(engine)
{
    setObjectName(QStringLiteral("frmView"));
    // Closing deletes the window, so each ShowViewer after a close builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    createPreview();
    PlaceControls(this, Places);
    SetUpToolWindow(this, FormWidth, FormHeight);
    RegisterLanguageTexts(objectName(), this, [this](bool) { applyTexts(); });

    m_tmrRefresh.setObjectName(QStringLiteral("tmrRefresh"));
    m_tmrRefresh.setInterval(RefreshIntervalMs);
    // If the directory has vanished, the list is left as it stands rather than being emptied.
    connect(&m_tmrRefresh, &QTimer::timeout, this, [this] {
        if (DirExists(m_txtDir->text()))
            refreshList();
    });
    // The timer is started here only on a later toggle, because createControls ticks the box
    // before this connection exists; the first start comes from activated().
    connect(m_chkRefresh, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_tmrRefresh.start();
        else
            m_tmrRefresh.stop();
    });
    // refreshList blocks this signal while it refills, so only a user's choice reloads the
    // preview; the -1 sent for no row is ignored by showFile.
    connect(m_flbPics, &QListWidget::currentRowChanged, this, &FrmView::showFile);
    connect(m_cmdDir, &QPushButton::clicked, this, &FrmView::chooseDirectory);
    connect(m_cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void FrmView::ShowViewer(Engine &engine, QWidget *owner)
{
    auto *viewer = owner->findChild<FrmView *>(QStringLiteral("frmView"), Qt::FindDirectChildrenOnly);
    // A closed viewer is hidden until it is deleted.
    if (!viewer || !viewer->isVisible()) {
        // Parenting the viewer to owner is what lets findChild find it on the next call, and it
        // puts the viewer's lifetime under owner until it closes.
        viewer = new FrmView(engine, owner);
        CentreOnScreen(viewer);
    }
    viewer->show();
    viewer->raise();
    // activateWindow leads to a WindowActivate event, so even an already open viewer re-reads its
    // directory.
    viewer->activateWindow();
}

void FrmView::createControls()
{
    m_txtDir = MakeNamed<QLineEdit>(this, QStringLiteral("txtDir"));
    m_txtDir->setReadOnly(true);
    m_cmdDir = MakeNamed<QPushButton>(this, QStringLiteral("cmdDir"));
    m_cmdDir->setText(QStringLiteral("..."));
    m_flbPics = MakeNamed<QListWidget>(this, QStringLiteral("flbPics"));
    m_chkRefresh = MakeNamed<QCheckBox>(this, QStringLiteral("chkRefresh"));
    m_chkRefresh->setChecked(true);
    m_cmdClose = MakeNamed<QPushButton>(this, QStringLiteral("cmdClose"));
}

void FrmView::createPreview()
{
    // m_lblTip[0] and m_Shape2 are children of the picture, so they move with it. The scroll bars
    // are created last in m_area, which stacks them above the picture.
    m_area = MakeNamed<QFrame>(this, IndexedName("picPreview", 0));
    paintWhite(m_area);
    m_lblTip[1] = MakeNamed<LinkLabel>(m_area, IndexedName("lblTip", 1));
    m_picture = MakeNamed<QLabel>(m_area, IndexedName("picPreview", 1));
    paintWhite(m_picture);
    m_lblTip[0] = MakeNamed<LinkLabel>(m_picture, IndexedName("lblTip", 0));
    m_Shape2 = MakeNamed<QFrame>(m_picture, QStringLiteral("Shape2"));
    m_Shape2->setAutoFillBackground(true);
    // The corner square is 255 x 255 twips at (5100, 4800). Because it lives inside the moving
    // picture, scrolled() shifts it back so it stays at the area's corner.
    m_Shape2->setGeometry(twipsRect(ScrollBarLeft, ScrollBarTop, AreaWidth - ScrollBarLeft, AreaHeight - ScrollBarTop));
    for (LinkLabel *tip : m_lblTip) {
        // Each tip sits at the top-right corner, 795 twips wide and 255 high.
        tip->setGeometry(twipsRect(TipLeft, 0, AreaWidth - TipLeft, TipHeight));
        tip->hide();
        connect(tip, &LinkLabel::clicked, this, [] { ShowMessage(LangText(TipMessageText), MsgIcon::Information); });
    }
    m_VScroll = MakeNamed<QScrollBar>(m_area, QStringLiteral("VScroll"));
    m_VScroll->setOrientation(Qt::Vertical);
    m_VScroll->setGeometry(twipsRect(ScrollBarLeft, 0, AreaWidth - ScrollBarLeft, ScrollBarTop));
    m_HScroll = MakeNamed<QScrollBar>(m_area, QStringLiteral("HScroll"));
    m_HScroll->setOrientation(Qt::Horizontal);
    m_HScroll->setGeometry(twipsRect(0, ScrollBarTop, ScrollBarLeft, AreaHeight - ScrollBarTop));
    // The bars stay disabled at value 0 until showFile finds a picture that does not fit. Their
    // steps are in twips.
    for (QScrollBar *bar : {m_VScroll, m_HScroll}) {
        bar->setRange(0, 1);
        bar->setPageStep(10);
        bar->setSingleStep(1);
        bar->setEnabled(false);
        connect(bar, &QScrollBar::valueChanged, this, [this] { scrolled(false); });
        connect(bar, &QScrollBar::sliderMoved, this, [this] { scrolled(true); });
    }
    // Double clicks on either widget are caught by eventFilter and open the full-screen view.
    for (QWidget *w : {static_cast<QWidget *>(m_area), static_cast<QWidget *>(m_picture)})
        w->installEventFilter(this);
}

void FrmView::applyTexts()
{
    setWindowTitle(RequireLangText(CaptionText));
    m_chkRefresh->setText(RequireLangText(RefreshText));
    for (LinkLabel *tip : m_lblTip)
        tip->setText(RequireLangText(TipText));
    m_cmdClose->setText(RequireLangText(CloseText));
}

int FrmView::fileCount() const
{
    return m_flbPics->count();
}

QString FrmView::filePath(int index) const
{
    const QListWidgetItem *item = m_flbPics->item(index);
    // An index outside the list yields an empty string, not a path.
    return item ? m_txtDir->text() + u'/' + item->text() : QString();
}

int FrmView::selectedIndex() const
{
    return m_flbPics->currentRow();
}

bool FrmView::event(QEvent *event)
{
    // This fires on every activation, not only the first, so each return to the window re-reads
    // the directory and restarts the timer.
    if (event->type() == QEvent::WindowActivate)
        activated();
    return QWidget::event(event);
}

void FrmView::activated()
{
    if (!ApplyLanguageTexts(objectName(), false))
        return;
    ApplyViewStyle();
    // The directory is taken afresh on each activation, so a changed setting or output directory
    // shows up at the next activation.
    m_txtDir->setText(ViewerDirectory(m_engine.OutputDir));
    if (DirExists(m_txtDir->text()))
        refreshList();
    if (m_chkRefresh->isChecked())
        m_tmrRefresh.start();
}

void FrmView::refreshList()
{
    const QStringList names = PictureFiles(m_txtDir->text());
    QStringList shown;
    for (int i = 0; i < m_flbPics->count(); ++i)
        shown.append(m_flbPics->item(i)->text());
    // Comparing the names, not only their number, also notices a file replaced by another.
    if (names == shown)
        return;
    // The selection is kept by name. With a, b, c shown and b selected, a new list a, b, c, d puts
    // row 1 back. If b is gone, indexOf gives -1 and nothing is selected.
    const QString selected = m_flbPics->currentItem() ? m_flbPics->currentItem()->text() : QString();
    // Without the blocker, clear and setCurrentRow would each emit currentRowChanged and reload
    // the picture on every change of the directory.
    const QSignalBlocker quiet(m_flbPics);
    m_flbPics->clear();
    m_flbPics->addItems(names);
    m_flbPics->setCurrentRow(int(names.indexOf(selected)));
}

void FrmView::showFile(int row)
{
    if (row < 0)
        return;
    m_picture->move(0, 0);
    for (QScrollBar *bar : {m_VScroll, m_HScroll}) {
        bar->setValue(0);
        bar->setEnabled(false);
    }
    m_picture->clear();
    // Without a shownAt function the picture is decoded at its own size. A failed read gives a
    // null image, so the label is left empty and of zero size.
    const QImage picture = LoadViewerPicture(filePath(row)).image;
    m_picture->setPixmap(QPixmap::fromImage(picture));
    m_picture->resize(picture.size());
    for (LinkLabel *tip : m_lblTip)
        tip->show();
    // For example, a picture 6000 twips high in the 5055-twip area gives a maximum of 1145. One
    // 4900 twips high gives none, so the bar stays disabled at 0.
    const std::pair<QScrollBar *, std::optional<int>> bars[] = {
        {m_VScroll, PreviewScrollMaximum(PixelsToTwips(picture.height()), AreaHeight)},
        {m_HScroll, PreviewScrollMaximum(PixelsToTwips(picture.width()), AreaWidth)},
    };
    for (const auto &[bar, maximum] : bars) {
        if (!maximum)
            continue;
        bar->setMaximum(*maximum);
        bar->setEnabled(true);
    }
}

void FrmView::scrolled(bool dragging)
{
    // The thumb's position: while it is dragged it is ahead of the value.
    const int left = -m_HScroll->sliderPosition();
    // Negating the thumb positions moves the picture left and up. A thumb at 300 places the
    // picture at -300 and Shape2 at 5400 inside it, which is still 5100 within the area.
    const int top = -m_VScroll->sliderPosition();
    m_picture->move(twips(left, top));
    m_Shape2->move(twips(ScrollBarLeft - left, ScrollBarTop - top));
    if (!dragging)
        return;
    for (LinkLabel *tip : m_lblTip)
        tip->move(twips(TipLeft - left, -top));
}

void FrmView::chooseDirectory()
{
    const QString chosen = ChooseFolder(this, m_txtDir->text(), LangText(FolderTitleText));
    // An empty result means the chooser was cancelled, and the current directory stays as it is.
    if (!chosen.isEmpty()) {
        m_txtDir->setText(chosen);
        Key::ViewerDir.save(chosen);
    }
    // Focus returns to the viewer after the folder dialog closes.
    activateWindow();
}

void FrmView::showFullScreen()
{
    if (selectedIndex() < 0)
        return;
    // The full-screen window lives on the stack with this viewer as its parent. ShowModal returns
    // when it closes, and the window is then destroyed.
    FrmViewFull full(*this);
    ShowModal(full);
}

bool FrmView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        showFullScreen();
        // Consuming the double click keeps it from reaching the watched widget.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmView::closeEvent(QCloseEvent *event)
{
    // The timer is stopped before the close goes ahead, so no refresh runs on a window that is
    // about to be deleted.
    m_tmrRefresh.stop();
    QWidget::closeEvent(event);
}

void FrmView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
