#pragma once

#include <QLabel>

// A label that always shows its whole text on one line: a text too long for the label at its font
// is drawn in a smaller one, as large as still fits. For values of any length in a fixed place
// (the sizes, heights and widths of the file information).
class FittingLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The font the text is drawn in: the label's own, or a smaller one that fits its width.
    QFont fittedFont() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
