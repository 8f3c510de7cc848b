#pragma once
// The cone shop panel (objShopPanel) with its shopManager, and the shop's wiring into the
// controller: the meta port's shop part, the upgrade button's handler and faces, the
// earn-gems button, the shop's own gem balance.
namespace ss {

struct GameScene;
class GameObject;

// The panel under `canvas`: a popup of four snapping pages of 3 × 3 cone cards.
void BuildShopPanel(GameScene& scene, GameObject* canvas);
// After the counters are built and before the controller wakes.
void WireShop(GameScene& scene);

}  // namespace ss
