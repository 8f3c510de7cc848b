#pragma once
// The shop's page dots: the shown page's dot is a pill in its tier's colour, the others
// small and muted. Follows the page view every frame (a swipe, a tap, a jump from code).
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace ss {

class Image;
class PageView;

class ShopPageDots final : public Component {
  SS_COMPONENT(ShopPageDots)

 public:
  Ref<PageView> pages;
  std::vector<Ref<Image>> dots;  // one per page
  std::vector<Color> colours;    // of the shown page's dot, one per page
  Color idle;

 protected:
  void Update() override;

 private:
  int painted_ = -1;
};

}  // namespace ss
