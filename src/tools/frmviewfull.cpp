/*
 * Shows the viewer's pictures full screen: a black, frameless dialog that covers the viewer's
 * screen, with one picture label and previous and next buttons in the bottom corners. Each resize
 * sets the index back to the viewer's selected row and redraws. Steps go through the viewer's list
 * by fileCount and filePath, and WrapIndex keeps the index within it. Each picture is decoded at
 * the size FullScreenPlace fits it to and then scaled to exactly that place.
 */
#include "tools/frmviewfull.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "core/langtext.h"
#include "tools/frmview.h"
#include "tools/frmviewpicture.h"
#include "tools/picturefit.h"
#include "tools/picturefolder.h"
#include "widgets/languagetexts.h"
#include "widgets/namedwidget.h"
#include "widgets/viewstyle.h"

namespace {
constexpr int PreviousText = 78;
constexpr int NextText = 79;
constexpr QSize ButtonSize(120, 28);
} // namespace

FrmViewFull::FrmViewFull(FrmView &view) : QDialog(&view), m_view(view)
{
    setObjectName(QStringLiteral("frmViewFull"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);

    m_imgViewFull = MakeNamed<QLabel>(this, QStringLiteral("imgViewFull"));
    // A click on the picture is a click on the window, which closes it.
    m_imgViewFull->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cmdPrevious = MakeNamed<QPushButton>(this, QStringLiteral("cmdPrevious"));
    m_cmdNext = MakeNamed<QPushButton>(this, QStringLiteral("cmdNext"));
    for (QPushButton *button : {m_cmdPrevious, m_cmdNext}) {
        button->resize(ButtonSize);
        // With auto-default off, Return does not press Previous or Next.
        button->setAutoDefault(false);
    }
    connect(m_cmdPrevious, &QPushButton::clicked, this, [this] { step(-1); });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { step(1); });
    RegisterLanguageTexts(objectName(), this, [this](bool) { applyTexts(); });

    // The viewer's screen can be null, so the primary screen is used instead.
    const QScreen *screen = view.screen() ? view.screen() : QGuiApplication::primaryScreen();
    setGeometry(screen->geometry());
    setWindowState(Qt::WindowFullScreen);
}

void FrmViewFull::applyTexts()
{
    m_cmdPrevious->setText(RequireLangText(PreviousText));
    m_cmdNext->setText(RequireLangText(NextText));
}

void FrmViewFull::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && ApplyLanguageTexts(objectName(), false))
        ApplyViewStyle();
}

void FrmViewFull::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The geometry set in the constructor brings a resize when the dialog is shown, and that is
    // where the first picture is chosen.
    m_CurrentIndex = m_view.selectedIndex();
    SetImgViewFull();
}

void FrmViewFull::step(int by)
{
    m_CurrentIndex += by;
    SetImgViewFull();
}

void FrmViewFull::SetImgViewFull()
{
    m_CurrentIndex = WrapIndex(m_CurrentIndex, m_view.fileCount());
    m_imgViewFull->clear();
    // The decoder is asked for the fitted size, so a large picture is decoded smaller rather than
    // whole and then shrunk.
    const auto shownAt = [this](QSize natural) { return FullScreenPlace(natural, size()).size(); };
    const ViewerPicture picture = LoadViewerPicture(m_view.filePath(m_CurrentIndex), shownAt);
    const QRect place = FullScreenPlace(picture.natural, size());
    // An unreadable picture leaves the label cleared, with natural (0, 0) giving an empty place.
    if (!picture.image.isNull())
        m_imgViewFull->setPixmap(
            QPixmap::fromImage(picture.image.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_imgViewFull->setGeometry(place);
    m_cmdPrevious->move(0, height() - m_cmdPrevious->height());
    m_cmdNext->move(width() - m_cmdNext->width(), height() - m_cmdNext->height());
}

void FrmViewFull::mouseReleaseEvent(QMouseEvent *event)
{
    // A left-button release closes the dialog; other buttons go on to QDialog.
    if (event->button() == Qt::LeftButton)
        reject();
    else
        QDialog::mouseReleaseEvent(event);
}
