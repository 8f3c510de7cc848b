#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class CreamDispenser;
class CreamSkin;

// Hands every skin the current world positions of its strand's particles each frame.
// Skin k belongs to strand k of the dispenser; a destroyed skin keeps its place in the
// list so that pairing never shifts.
class CreamRenderer : public Component {
  SS_COMPONENT(CreamRenderer)
 public:
  Ref<CreamDispenser> dispenser;
  std::vector<Ref<CreamSkin>> creamSkins;

  CreamRenderer() = default;
  // A copy starts with no skins: list contents never come from the scene data.
  CreamRenderer(const CreamRenderer& other) : Component(other), dispenser(other.dispenser) {}

 protected:
  // Emptied when the renderer comes to life rather than at its first Start: a strand made
  // by another component's Start in the same first frame keeps its skin and its pairing.
  void Awake() override { creamSkins.clear(); }
  void Update() override;
};

}  // namespace ss
