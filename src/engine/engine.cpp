/*
 * Sets up the engine with one transfer for downloads and one for header probes, keeps a view that
 * is never null, and turns a failed request into words for the user.
 */
#include "engine/engine.h"

namespace {
// A default EngineView whose operations all do nothing; it stands in whenever no front end is
// given, so view() can always be dereferenced.
EngineView &nullView()
{
    static EngineView view;
    return view;
}
} // namespace

Engine::Engine(EngineView *view, QObject *parent)
    : QObject(parent), inetDL(HttpTransfer::Purpose::Download), inetHeader(HttpTransfer::Purpose::HeaderProbe),
      m_view(view ? view : &nullView())
{}

Engine::~Engine() = default;

void Engine::setView(EngineView *view)
{
    m_view = view ? view : &nullView();
}

QString FailureText(const HttpTransfer &transfer)
{
    if (transfer.statusCode() >= 400) {
        // "HTTP/1.1 404 Not Found": the status as the server gave it.
        const QString statusLine = transfer.GetHeader().section(QLatin1String("\r\n"), 0, 0);
        // Everything after the first space, so a status line without a reason phrase still shows
        // its code.
        const QString status = statusLine.section(u' ', 1).trimmed();
        return QLatin1String("HTTP ") + (status.isEmpty() ? QString::number(transfer.statusCode()) : status);
    }
    const QString error = transfer.errorText();
    return error.isEmpty() ? QStringLiteral("network error") : error;
}
