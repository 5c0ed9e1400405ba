/*
 * Connects three menu entries to the static openers of the wizard, the picture viewer and the
 * wildcard generator, each given the engine and the main window.
 */
#include <QAction>

#include "tools/frmview.h"
#include "tools/frmwildcards.h"
#include "ui/frmwizard.h"
#include "ui/mainmenu.h"
#include "ui/mainwindow.h"

void ConnectWizardAndPictureTools(MainWindow &window)
{
    // The main window is the context of each connection, so the handlers stop when it is
    // destroyed.
    MainWindow *w = &window;
    const MainMenu &menu = window.menu();
    QObject::connect(menu.ml_Wizard, &QAction::triggered, w, [w] { FrmWizard::ShowWizard(w->engine(), w); });
    QObject::connect(menu.ml_view, &QAction::triggered, w, [w] { FrmView::ShowViewer(w->engine(), w); });
    QObject::connect(menu.ml_WildcardGen, &QAction::triggered, w, [w] { FrmWildcards::ShowWildcards(w->engine(), w); });
}
