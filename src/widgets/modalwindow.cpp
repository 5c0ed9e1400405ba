/*
 * Keeps one process-wide runner; with none installed, ShowModal uses the dialog's own exec loop.
 */
#include "widgets/modalwindow.h"

#include <QDialog>

namespace {
ModalRunner &installed()
{
    static ModalRunner runner;
    return runner;
}
} // namespace

void SetModalRunner(ModalRunner runner)
{
    installed() = std::move(runner);
}

int ShowModal(QDialog &dialog)
{
    return installed() ? installed()(dialog) : dialog.exec();
}
