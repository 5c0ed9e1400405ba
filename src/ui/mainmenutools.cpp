/*
 * Ties two menu entries to their tool windows; each handler captures the main window and hands its
 * engine to the window it opens.
 */
#include <QAction>

#include "tools/frmexchange.h"
#include "tools/frmupdate.h"
#include "tools/toolform.h"
#include "ui/mainmenu.h"
#include "ui/mainwindow.h"

void ConnectToolWindows(MainWindow &window)
{
    MainWindow *w = &window;
    QObject::connect(window.menu().ml_FindPictures, &QAction::triggered, w,
                     [w] { FrmExchange::ShowExchange(w->engine(), w); });
    QObject::connect(window.menu().ml_CheckForNewVersion, &QAction::triggered, w, [w] {
        // The update dialog lives on the stack: exec blocks until it closes, and it is destroyed
        // when the handler returns.
        FrmUpdate update(w->engine(), w);
        CentreOnScreen(&update);
        update.exec();
    });
}
