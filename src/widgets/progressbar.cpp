/*
 * Owns at most one QProgressBar, replaced by each successful CreateProgressBar. Colours and
 * smoothness live in fields and restyle turns them into a style sheet, so values set before
 * creation are applied when the bar is made.
 */
#include "widgets/progressbar.h"

#include <QLabel>
#include <QProgressBar>

clsProgressBar::clsProgressBar(QObject *parent) : QObject(parent)
{}

clsProgressBar::~clsProgressBar()
{
    // m_bar turns null if its container already deleted the bar, and deleting null does nothing.
    delete m_bar;
}

bool clsProgressBar::CreateProgressBar(QWidget *container, int x, int y, int width, int height, int min, int max,
                                       int value)
{
    // A null container or an empty range such as 50 to 50 is refused with Error, and any existing
    // bar stays.
    if (!container || min >= max) {
        emit Error(QStringLiteral("Couldn't create progressbar"));
        return false;
    }
    delete m_bar;
    m_bar = new QProgressBar(container);
    m_bar->setGeometry(x, y, width, height);
    m_bar->setRange(min, max);
    // The start value is clamped: range 0 to 100 with value 150 starts at 100.
    m_bar->setValue(qBound(min, value, max));
    m_bar->setTextVisible(false);
    restyle();
    m_bar->show();
    return true;
}

int clsProgressBar::Value() const
{
    return m_bar ? m_bar->value() : 0;
}

void clsProgressBar::setValue(int value)
{
    // Unlike creation, an out-of-range value is ignored: setValue(101) on 0 to 100 keeps the old
    // value.
    if (m_bar && value >= m_bar->minimum() && value <= m_bar->maximum())
        m_bar->setValue(value);
}

void clsProgressBar::setBarColor(const QColor &color)
{
    m_barColor = color;
    restyle();
}

void clsProgressBar::setBackColor(const QColor &color)
{
    m_backColor = color;
    restyle();
}

void clsProgressBar::setSmoothScrolling(bool smooth)
{
    m_smooth = smooth;
    restyle();
}

void clsProgressBar::setVertical(bool vertical)
{
    m_vertical = vertical;
    if (m_bar)
        m_bar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    restyle();
}

void clsProgressBar::restyle()
{
    if (!m_bar)
        return;
    // Fixed-size chunks with a margin draw separate blocks; a smooth bar omits them so the chunk
    // fills continuously.
    const QString blocks =
        m_vertical ? QStringLiteral("height: 6px; margin: 1px;") : QStringLiteral("width: 6px; margin: 1px;");
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: 1px solid #808080; }"
                                        "QProgressBar::chunk { background: %2; %3 }")
                             .arg(m_backColor.name(), m_barColor.name(), m_smooth ? QString() : blocks));
}

void CreateBarAtMarker(clsProgressBar &bar, QLabel *marker)
{
    // The marker's geometry is relative to its parent, so the bar lands on the same rectangle in
    // the same container.
    const QRect r = marker->geometry();
    // A failed creation leaves the bar unstyled.
    if (!bar.CreateProgressBar(marker->parentWidget(), r.x(), r.y(), r.width(), r.height(), 0, 100, 0))
        return;
    bar.setSmoothScrolling(true);
    bar.setVertical(false);
    bar.setBackColor(marker->palette().color(QPalette::Window));
    bar.setBarColor(marker->palette().color(QPalette::WindowText));
}
