#pragma once
// The gallery view: a decorated creation of the gallery rebuilt in 3-D on the counter,
// from its level's model with the recorded decoration and cone and, for a procedural
// level, the stored flavours' colours. The home and level screens make way for it, and a
// second later the decoration panel opens.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ss {

class gameManager;

// On `galleryDecorationPanel`: what the view rebuilt, until the scene loads again.
class GalleryView final : public Component {
  SS_COMPONENT(GalleryView)

 public:
  Ref<GameObject> model;
  Ref<GameObject> decoration;
};

// showGalleryItem(id): run on the controller (galleryItem.click starts it).
Routine showGalleryItem(gameManager& gm, int id);

}  // namespace ss
