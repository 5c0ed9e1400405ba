/*
 * Gives each tool window its pixel layout, fixed size, font and centred position. PlaceControls
 * looks controls up by object name, so it must run after they exist.
 */
#include "tools/toolform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void PlaceControls(QWidget *form, const FormPlace *places, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (auto *w = form->findChild<QWidget *>(QLatin1String(places[i].name)))
            w->setGeometry(places[i].left, places[i].top, places[i].width, places[i].height);
}

void SetUpToolWindow(QWidget *form, int width, int height)
{
    // The controls are placed in pixels, so the window keeps one text size.
    QFont font = form->font();
    font.setPixelSize(12);
    form->setFont(font);
    form->setFixedSize(width, height);
}

void CentreOnScreen(QWidget *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    // The frame geometry includes the window decorations, so the whole window is centred and not
    // only its client area.
    QRect frame = form->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}
