// The native messaging host of Vantrel's browser extension ("vantrel-browser-host"), started by the
// browser. Firefox passes the path of the host's manifest and the extension's id, the browsers of
// the Chromium family the extension's origin ("chrome-extension://<id>/"); that tells which
// family's service the host answers on.
#include <QCoreApplication>
#include <csignal>
#include <unistd.h>

#include "browserhost.h"
#include "nativeport.h"

int main(int argc, char **argv)
{
    // A Vantrel that has gone away before its reply was written is no reason to end.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    const bool chromium = argc > 1 && QByteArray(argv[1]).startsWith("chrome-extension://");
    NativePort port(STDIN_FILENO, STDOUT_FILENO);
    BrowserHost host(chromium ? QStringLiteral("chromium") : QStringLiteral("mozilla"), port);
    QObject::connect(&port, &NativePort::closed, &app, &QCoreApplication::quit);
    host.start();
    return app.exec();
}
