#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class CreamDispenser;
class CreamSkin;

// Hands every skin the current world positions of its strand's particles each frame.
// Skin k belongs to strand k of the dispenser; a destroyed skin keeps its place in the
// list so that pairing never shifts.
//
// A landed particle never moves again, so each skin's list keeps the positions of the
// strand's landed front as they are: only particles from the first one still falling
// are read again, a strand whose particles have all landed is not read at all, and the
// skin is told from where its list changed.
class CreamRenderer : public Component {
  SS_COMPONENT(CreamRenderer)
 public:
  Ref<CreamDispenser> dispenser;
  std::vector<Ref<CreamSkin>> creamSkins;

  CreamRenderer() = default;
  // A copy starts with no skins: list contents never come from the scene data.
  CreamRenderer(const CreamRenderer& other) : Component(other), dispenser(other.dispenser) {}

  // Particles read in the last Update (for tests and benchmarks).
  std::size_t particlesReadLastFrame() const { return particlesRead_; }

 protected:
  // Emptied when the renderer comes to life rather than at its first Start: a strand made
  // by another component's Start in the same first frame keeps its skin and its pairing.
  void Awake() override { creamSkins.clear(); }
  void Update() override;

 private:
  // What the renderer left in skin k's list: the skin (by id, which is never reused), how
  // many of the strand's particles lead it landed (`landed`, giving the list's first
  // `landedOut` entries) and the list's length.
  struct HandOver {
    ObjectId skin;
    std::size_t landed = 0, landedOut = 0, written = 0;
  };
  std::vector<HandOver> handOvers_;
  std::size_t particlesRead_ = 0;
};

}  // namespace ss
