/*
 * Repaints the row of dots only when the view's page differs from the last one painted; painted_
 * starts at -1, so page 0 gets its first paint too.
 */
#include "content/ShopPageDots.h"

#include "platform/ui/Image.h"
#include "platform/ui/PageView.h"
#include "platform/ui/RectTransform.h"

namespace ss {

void ShopPageDots::Update() {
  PageView* view = pages.get();
  if (!view || view->currentPage() == painted_) return;
  painted_ = view->currentPage();
  for (std::size_t i = 0; i < dots.size(); ++i) {
    Image* dot = dots[i].get();
    if (!dot) continue;
    const bool on = static_cast<int>(i) == painted_;
    // A page with no colour entry stays in the idle colour.
    dot->color = on && i < colours.size() ? colours[i] : idle;
    if (RectTransform* rt = RectOf(dot->gameObject())) rt->SetSize(on ? Vector2{46, 22} : Vector2{22, 22});
  }
}

}  // namespace ss
