/*
 * Does the fitting arithmetic for the viewer: a scroll maximum in twips for the preview, and a
 * centred rectangle with the proportions kept for the full-screen view.
 */
#include "tools/picturefit.h"

#include <QtMath>
#include <algorithm>

namespace {
// The part of the area the scroll bars cover, and what the picture may overlap them by.
constexpr int ScrollMarginTwips = 200;
constexpr int FitToleranceTwips = 100;
} // namespace

std::optional<int> PreviewScrollMaximum(int pictureTwips, int areaTwips)
{
    // With a 5055-twip area, 4900 fits and gets no bar, while 6000 gets a maximum of 6000 - 5055 +
    // 200 = 1145.
    if (pictureTwips <= areaTwips - FitToleranceTwips)
        return std::nullopt;
    return pictureTwips - areaTwips + ScrollMarginTwips;
}

QRect FullScreenPlace(QSize natural, QSize window)
{
    QSize size = natural;
    if (natural.height() > window.height())
        size = QSize(qRound(natural.width() * (double(window.height()) / natural.height())), window.height());
    else if (natural.width() > window.width())
        size = QSize(window.width(), qRound(natural.height() * (double(window.width()) / natural.width())));
    // For example, a 2000x1000 picture in a 1920x1080 window becomes 1920x960, placed at top 60.
    const int left = std::max(0, (window.width() - size.width()) / 2);
    const int top = std::max(0, (window.height() - size.height()) / 2);
    return QRect(QPoint(left, top), size);
}
