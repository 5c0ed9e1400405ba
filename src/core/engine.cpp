/*
 * Keeps one transfer for downloads and one for header probes, and hands each state change of the
 * header transfer to HeaderStateChanged with this engine.
 */
#include "core/engine.h"

#include "scan/headerprobe.h"

namespace {
// One default-constructed view shared by every engine, so that m_view is never null.
EngineView &nullView()
{
    static EngineView view;
    return view;
}
} // namespace

Engine::Engine(EngineView *view, QObject *parent)
    : QObject(parent), inetDL(HttpTransfer::Purpose::Download), inetHeader(HttpTransfer::Purpose::HeaderProbe),
      m_view(view ? view : &nullView())
{
    connect(&inetHeader, &HttpTransfer::StateChanged, this, [this](int state) { HeaderStateChanged(*this, state); });
}

Engine::~Engine() = default;

void Engine::setView(EngineView *view)
{
    m_view = view ? view : &nullView();
}
