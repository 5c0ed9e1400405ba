// The window program: the integration switches end at once; every other command line shows the
// main window.
#include <QApplication>
#include <cstdio>

#include "core/commandline.h"
#include "platform/qtdialogservice.h"
#include "ui/messageboxes.h"
#include "ui/startup.h"

namespace {
QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Without a display QApplication fails with a message that names none of this.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}
} // namespace

int main(int argc, char **argv)
{
    const StartSwitch start = ParseStartSwitch(CommandLineText(argumentsOf(argc, argv)));
    if (IsIntegrationSwitch(start)) {
        QCoreApplication app(argc, argv);
        return RunIntegrationSwitch(start);
    }
    if (!hasDisplay()) {
        std::fputs("Vantrel needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
                   "Start it from a desktop session, or under a virtual one: xvfb-run -a vantrel\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    MessageBoxService messageBoxes;
    QtDialogService dialogs;
    Program program;
    if (!program.Main(QCoreApplication::arguments()))
        return 0;
    return app.exec();
}
