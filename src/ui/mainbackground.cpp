/*
 * Paints the main window's client area in a colour chosen by its Kind, with an optional picture
 * stretched over the colour, and turns setting BG's numbers into those kinds.
 */
#include "ui/mainbackground.h"

#include <QLabel>
#include <QPainter>

#include "ui/mainwindow.h"

MainBackground::MainBackground(QWidget *parent) : QWidget(parent)
{}

void MainBackground::setKind(Kind kind, const QPixmap &picture)
{
    m_kind = kind;
    // Only Kind::Picture keeps the picture; every other kind drops any earlier one.
    m_picture = kind == Kind::Picture ? picture : QPixmap();
    update();
}

void MainBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Designed and Picture both fill with the highlight-text colour, and Picture draws its picture
    // over it.
    QColor color = palette().color(QPalette::HighlightedText);
    if (m_kind == Kind::White)
        color = Qt::white;
    else if (m_kind == Kind::ButtonFace)
        color = palette().color(QPalette::Button);
    painter.fillRect(rect(), color);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_picture);
    }
}

void ShowBackgroundSetting(MainWindow &window, int bg)
{
    MainBackground *area = window.background();
    if (bg == 0)
        area->setKind(MainBackground::Kind::Picture, window.controls().picBG->pixmap());
    else if (bg == 1 || bg == 2)
        area->setKind(bg == 1 ? MainBackground::Kind::White : MainBackground::Kind::ButtonFace);
}
