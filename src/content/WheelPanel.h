#pragma once
// The lucky-draw wheel (objSpinPanel) with its LuckyDraw, and the before-level prop's
// offer (beforeGamePropPanel); their wiring into the controller: the meta port's wheel
// part with the home button's breathing and the prop offer.
namespace ss {

struct GameScene;
class GameObject;

// The wheel's scene values: about 2 s of fast turns, then a 3 s slow-down through two
// more turns into the drawn sector (the slow-down starts near the fast turns' speed).
struct WheelTuning {
  static constexpr int kInitSpinTurns = 3;
  static constexpr int kRotateSpeed = 540;
  static constexpr int kSlowDownTurnsMin = 2;
  static constexpr int kSlowDownTurnsMax = 2;
  static constexpr float kSlowTime = 3;
};

// The panel under `canvas`, drawn from the designer's sector table.
void BuildWheelPanel(GameScene& scene, GameObject* canvas);
// The offer panel under `canvas`: the offered cone's holder, the video and close buttons.
void BuildPropPanel(GameScene& scene, GameObject* canvas);
// After the shop is wired and before the controller wakes.
void WireWheel(GameScene& scene);

}  // namespace ss
