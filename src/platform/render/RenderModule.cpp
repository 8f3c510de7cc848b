#include "platform/render/RenderModule.h"

#include "platform/render/Graphics.h"

namespace ss {

RenderModule* RenderModule::Find() {
  Engine* e = Engine::current();
  return e ? e->findModule<RenderModule>() : nullptr;
}

void RenderModule::OnRender() {
  // The engine's render step (frame step 9) draws through whichever renderer is current.
  if (!drawEachFrame_) return;
  if (Graphics* g = Graphics::current()) g->RenderFrame(*this);
}

void RenderModule::OnSceneUnloaded() { settings_ = RenderSettings{}; }

RenderSettings& RenderSettings::Get() { return RenderModule::Of(Engine::Get()).settings(); }

}  // namespace ss
