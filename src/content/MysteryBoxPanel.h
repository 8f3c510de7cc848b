#pragma once
// The mystery box's panel: the gift box (idle sway, open clip, gem fountain), its rays
// and glints, the three buttons, and the screen-wide layer over the counters in which
// the "+n" label and the gems fly. MysteryBoxOffer says when it opens.
namespace ss {

struct GameScene;
class GameObject;

void BuildMysteryBoxPanel(GameScene& scene, GameObject* canvas);

}  // namespace ss
