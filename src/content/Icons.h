#pragma once
// The game's icons, drawn by code: each is a stack of signed-distance shapes (circles,
// rounded boxes, capsules, polygons, a five-pointed star) rasterised once with smooth
// edges into a small picture. Nothing is loaded from outside art.
#include <array>

#include "platform/render/Sprite.h"

namespace ss {

enum class Icon {
  Coin,
  Gem,
  Star,
  StarSlot,  // the empty star a lit one fills
  Video,
  Hand,  // pointing up with the index finger
  Padlock,
  Check,
  Restart,
  Close,
  Cone,        // the cone shop
  Storefront,  // the shop upgrade
  Wheel,
  Album,
  Gallery,
  HapticOn,
  HapticOff,
  More,
  Gift,  // the mystery box
  Count
};

class IconSet {
 public:
  static constexpr int kSize = 128;  // pixels a side

  // Made on first use and kept for the process: pictures are plain data shared by every
  // scene load (each renderer uploads them once). Each icon's pixels are painted the first
  // time they are read (Texture2D::Deferred).
  static const IconSet& Get();

  const SpritePtr& operator[](Icon icon) const { return sprites_[static_cast<std::size_t>(icon)]; }

 private:
  IconSet();
  std::array<SpritePtr, static_cast<std::size_t>(Icon::Count)> sprites_;
};

}  // namespace ss
