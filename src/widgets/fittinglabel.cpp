/*
 * Draws a label's text on one line in a font shrunk until the text fits the contents width, keeps
 * the size hints in step with that font, and works for pixel-sized and point-sized fonts alike
 * without going below size 1.
 */
#include "widgets/fittinglabel.h"

#include <QPainter>
#include <QStyle>
#include <cmath>

namespace {
qreal sizeOf(const QFont &font)
{
    // A font set in points reports a pixel size of -1, so this picks the unit actually in use.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

void setSize(QFont &font, qreal size, bool pixels)
{
    if (pixels)
        font.setPixelSize(qMax(1, int(size)));
    else
        font.setPointSizeF(qMax<qreal>(1, size));
}
} // namespace

QFont FittingLabel::fittedFont() const
{
    QFont fitted = font();
    const int room = contentsRect().width();
    const bool pixels = fitted.pixelSize() > 0;
    int advance = QFontMetrics(fitted).horizontalAdvance(text());
    // Text widths grow almost in step with the font size: scale once, then step down to what fits.
    if (advance > room && advance > 0)
        setSize(fitted, std::floor(sizeOf(fitted) * room / advance), pixels);
    while ((advance = QFontMetrics(fitted).horizontalAdvance(text())) > room && sizeOf(fitted) > 1)
        setSize(fitted, sizeOf(fitted) - 1, pixels);
    return fitted;
}

QSize FittingLabel::sizeHint() const
{
    const QFontMetrics metrics(fittedFont());
    const QMargins margins = contentsMargins();
    return QSize(metrics.horizontalAdvance(text()) + margins.left() + margins.right(),
                 qMax(QLabel::sizeHint().height(), metrics.height() + margins.top() + margins.bottom()));
}

QSize FittingLabel::minimumSizeHint() const
{
    return sizeHint();
}

void FittingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(fittedFont());
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), text(), foregroundRole());
}
