#pragma once
// Bakes a level's target model: an ideal pour of the level played headless by the game's
// own dispenser, machine, particles and skin at 60 frames a second, in an engine of its
// own. Each scored tap pours alone, in tap order, for its share of the shape's
// revolutions in proportion to its target; the last scored tap pours until the machine
// completes the shape. The strands' final skins are the model.
//
// Used by the generator (tools/, scripts/gen-models) and by the test that tells a stale
// model from a fresh one; the game itself only loads what was baked (TargetModels.h).
#include <cstdint>
#include <string>
#include <vector>

#include "content/DesignerData.h"
#include "content/TargetModels.h"
#include "core/config/levelData.h"
#include "platform/render/Mesh.h"

namespace ss {

class TargetModelsBaker {
 public:
  // Bumped whenever the bake itself changes (skin settings, pour plan, frame time), so
  // every model made before counts as stale.
  static constexpr int kVersion = 1;
  static constexpr float kFrameTime = 1.0f / 60.0f;

  struct Baked {
    // One sub-mesh per strand, strands one after another in the vertex list; the strands'
    // ranges and colours (their meshes left null).
    MeshPtr mesh;
    std::vector<TargetStrand> strands;
    // What the pour counted per tap (the controller's curTargets) and the drops of each
    // strand: the ideal pour meets every target.
    std::vector<int> poured;
    std::vector<int> strandDrops;
  };

  // Pours `level` (of data.levels, or another list over the same flavours and shapes).
  // The engine it runs in is made and gone within the call; the caller's stays current.
  static Baked Bake(const DesignerData& data, const levelData& level);

  // Everything the bake of `level` depends on, as text: the bake version, the frame
  // time, the dispenser tuning, the level's flavours (by cream colour), targets and
  // shape radii. Two levels with the same key bake the same model.
  static std::string Inputs(const DesignerData& data, const levelData& level);
  // A 64-bit FNV-1a hash of Inputs, as 16 hex digits: what the index stores.
  static std::string InputKey(const DesignerData& data, const levelData& level);
  // The mesh file's asset path for level index i: "models/target_01.mesh" for i = 0.
  static std::string MeshFile(int i);
  // The text of models/targets.json for these models in level order (meshFile, inputKey
  // and the strands' ranges and colours; the strands' meshes are not read).
  static std::string IndexText(const std::vector<TargetModel>& models);
};

}  // namespace ss
