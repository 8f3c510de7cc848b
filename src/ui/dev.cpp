/*
 * Start gives each colour picker a handler that writes the picked colour to its target, then sets
 * the pickers to the component's own colours, so the starting colours travel through the same
 * handlers as later picks. The handlers must therefore be added before the colours are set. The
 * two switch methods keep no state of their own: they read which objects are active now.
 */
#include "ui/dev.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"

namespace ss {

void dev::Start() {
  if (wired_) return;
  wired_ = true;
  Ref<dev> self = this;
  auto listen = [&](Ref<ColorPicker>& picker, void (*apply)(dev&, Color)) {
    // A picker that is not set is skipped, and its target keeps its colour.
    if (ColorPicker* p = picker.get()) p->onValueChanged.AddListener([self, apply](Color c) {
      if (dev* d = self.get()) apply(*d, c);
    });
  };
  listen(frameColorPicker, [](dev& d, Color c) {
    for (Ref<Image>& img : d.frameImgs)
      if (Image* i = img.get()) i->color = c;
  });
  listen(bgColorPicker, [](dev&, Color c) {
    if (Camera* cam = Camera::main()) cam->backgroundColor = c;
  });
  listen(groundColorPicker, [](dev& d, Color c) {
    // The renderer's own material: the ground's template and other copies keep theirs.
    if (MeshRenderer* mr = d.groundMr.get())
      if (MaterialPtr m = mr->material()) m->SetColor(c);
  });
  listen(fogColorPicker, [](dev&, Color c) { RenderSettings::Get().fogColor = c; });
  // A picker reports only a change, so each target takes its initial colour here unless
  // it already shows it.
  if (ColorPicker* p = frameColorPicker.get()) p->SetColor(frameColor);
  if (ColorPicker* p = bgColorPicker.get()) p->SetColor(bgColor);
  if (ColorPicker* p = groundColorPicker.get()) p->SetColor(groundColor);
  if (ColorPicker* p = fogColorPicker.get()) p->SetColor(fogColor);
}

void dev::enableFrame() {
  Image* first = frameImgs.empty() ? nullptr : frameImgs.front().get();
  // An empty list or a lost first image counts as hidden, so the call shows whatever images
  // remain.
  const bool show = !(first && first->gameObject()->activeSelf());
  for (Ref<Image>& img : frameImgs)
    if (Image* i = img.get()) i->gameObject()->SetActive(show);
}

void dev::enablebg() {
  GameObject* normal = normalBg.get();
  GameObject* shop = shopBg.get();
  // Read before either object is switched. Without a normal backdrop this is false, so each call
  // turns fog off and hides the shop one.
  const bool toShop = normal && normal->activeSelf();
  RenderSettings::Get().fog = toShop;
  if (normal) normal->SetActive(!toShop);
  if (shop) shop->SetActive(toShop);
}

}  // namespace ss
