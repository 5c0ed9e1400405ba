#include "engine/engine.h"

namespace {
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
