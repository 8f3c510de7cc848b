#pragma once
// A procedural level's creation shown again in the gallery: the level model's copy carries
// its designed flavours' cream colours, and the entry stores the three flavours that were
// drawn for it. Every material showing designed flavour F[j] is given the cream colour of
// drawn flavour P[j], comparing colours as RRGGBBAA text, as the level load recolours the
// target model of a procedural level.
#include <array>
#include <vector>

#include "core/config/flavorConfig.h"

namespace ss {

class GameObject;

class GalleryRecolour {
 public:
  // `designed` = the flavour indices of the level model's level data, `drawn` = the
  // entry's "color1" … "color3". Indices outside the flavour list are logged and skipped.
  // Returns the number of colours changed.
  static int Apply(GameObject& model, const std::vector<int>& designed, const std::array<int, 3>& drawn,
                   const flavorConfig& flavours);
};

}  // namespace ss
