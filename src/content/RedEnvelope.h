#pragma once
// The red envelope in the game scene: its templates, the controller's check through the
// interface port, and the withdrawal button on the home screen, under the mini video.
namespace ss {

struct GameScene;
class GameInterface;

void WireRedEnvelope(GameScene& scene, GameInterface& ui);

}  // namespace ss
