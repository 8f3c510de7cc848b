// The soft-serve machine over the cone: the dispenser component with its circling tap, the
// machine head with one tap handle per flavour, the cream templates, the renderer that
// feeds the skins and the stack machine that shapes and ends the pour.
#include "content/DispenserBuilder.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "core/CreamDispenser.h"
#include "core/gameManager.h"

namespace ss {

void BuildDispenser(GameScene& scene) {
  CreamDispenser* d = CreateTunedDispenser(scene.data.dispenser, look::kDispenserY);
  d->_flavorConfig = scene.data.flavors;
  BuildDispenserHead(*d, look::kDispenserY);
  d->gameObject()->SetLayerRecursively(look::kSetLayer);  // the strands it makes go on their own layer
  BuildCreamTemplates(*d);
  WireCreamParts(*d);

  scene.dispenser = d;
  scene.gm.dispenerScript = d;
}

}  // namespace ss
