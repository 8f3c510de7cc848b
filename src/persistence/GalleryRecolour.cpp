/*
 * Recolours a model in two passes. The first turns each valid designed and drawn pair into a swap
 * from a colour's text to a new colour, then compares every renderer's material with those swaps
 * and queues the matches. The second writes the queue, so no comparison sees a colour already
 * changed.
 */
#include "persistence/GalleryRecolour.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace ss {

int GalleryRecolour::Apply(GameObject& model, const std::vector<int>& designed, const std::array<int, 3>& drawn,
                           const flavorConfig& flavours) {
  const auto& list = flavours.flavorData;
  auto valid = [&](int f) { return f >= 0 && static_cast<std::size_t>(f) < list.size(); };
  struct Swap {
    std::string was;
    Color now;
  };
  std::vector<Swap> swaps;
  // With designed {2, 5, 1} and drawn {5, 2, 1} the swaps are 2 to 5, 5 to 2 and 1 to itself; the
  // shorter list sets how many pairs are made.
  for (std::size_t j = 0; j < drawn.size() && j < designed.size(); ++j) {
    if (!valid(designed[j]) || !valid(drawn[j])) {
      Log::Error("gallery: flavour " + std::to_string(valid(designed[j]) ? drawn[j] : designed[j]) + " of tap " +
                 std::to_string(j) + " is past the " + std::to_string(list.size()) + " flavours; it is not recoloured");
      continue;
    }
    swaps.push_back({list[static_cast<std::size_t>(designed[j])].creamColor.ToHex(),
                     list[static_cast<std::size_t>(drawn[j])].creamColor});
  }
  struct Change {
    MeshRenderer* renderer;
    const char* property;
    Color color;
  };
  // Every comparison reads the model's colours as they were: swapping two flavours must not
  // chain (A to B, then that B back to A).
  std::vector<Change> changes;
  for (MeshRenderer* renderer : model.GetComponentsInChildren<MeshRenderer>(true)) {
    MaterialPtr material = renderer->material();
    if (!material) continue;
    // There is no break after a match: if two designed flavours share a colour, both changes are
    // queued and the later one wins.
    for (const Swap& s : swaps) {
      if (material->HasProperty("_Color1")) {
        if (material->GetColor("_Color1").ToHex() == s.was) changes.push_back({renderer, "_Color1", s.now});
        if (material->GetColor("_Color2").ToHex() == s.was) changes.push_back({renderer, "_Color2", s.now});
      } else if (material->color().ToHex() == s.was) {
        changes.push_back({renderer, "_Color", s.now});
      }
    }
  }
  for (const Change& c : changes) c.renderer->material()->SetColor(c.property, c.color);
  // Counts queued writes, including those that set a colour to the value it already had.
  return static_cast<int>(changes.size());
}

}  // namespace ss
