#pragma once
// The developers' colour-tuning panel: four pickers retint the picture frame's images,
// the main camera's background, the ground's material and the scene's fog live while
// dragged, and two buttons switch the frame and the backdrop. Opened only by the
// --dev-panels flag or the hidden ten-tap button, never by a player's ordinary taps.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"

namespace ss {

class ColorPicker;
class GameObject;
class Image;
class MeshRenderer;

class dev final : public Component {
  SS_COMPONENT(dev)

 public:
  Ref<ColorPicker> frameColorPicker, bgColorPicker, groundColorPicker, fogColorPicker;
  std::vector<Ref<Image>> frameImgs;
  Ref<MeshRenderer> groundMr;
  Ref<GameObject> normalBg, shopBg;
  Color frameColor = Color::white(), bgColor = Color::white(), groundColor = Color::white(),
        fogColor = Color::white();

  // Hides every frame image when the first is shown, else shows them all.
  void enableFrame();
  // Fog on with the shop backdrop, or off with the normal one.
  void enablebg();

 protected:
  void Start() override;

 private:
  bool wired_ = false;
};

}  // namespace ss
