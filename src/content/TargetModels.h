#pragma once
// The target models: for each designed level, the ice cream that an ideal pour of the
// level makes with the game's own dispenser and skin (TargetModelsBaker.h). scripts/
// gen-models bakes them into assets/models: one mesh file per level (one sub-mesh per
// strand, strands one after another in the vertex list) and the index models/targets.json,
// which names each level's file, the key of the designer data it was made from, and for
// every strand its vertex range and the two cream colours of its material.
//
// A model's origin is where the cream lands on the axis (the cone's rim), y up, in the
// units of the dispenser tuning; the cream colours are the flavours' own, so recolouring
// a procedural level's target by "_Color1" / "_Color2" finds them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ConfigProblem.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/render/Mesh.h"

namespace ss {

struct TargetStrand {
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
  Color color1;  // "_Color1"
  Color color2;  // "_Color2"; equal to color1 for a single-flavour strand
  // The strand's own mesh: its vertex range of the level's file, indices from 0.
  MeshPtr mesh;
};

struct TargetModel {
  std::string meshFile;  // asset path, e.g. "models/target_01.mesh"
  // The designer inputs it was baked from (TargetModelsBaker::InputKey), hex.
  std::string inputKey;
  std::vector<TargetStrand> strands;
};

class TargetModelSet {
 public:
  static constexpr const char* kIndexFile = "models/targets.json";
  static constexpr int kIndexVersion = 1;

  // Reads the index and every mesh file it names. Null when anything is missing or
  // broken, or when the set does not hold exactly `levelCount` models (one per designed
  // level), every problem logged as one error line naming the file, the record and the
  // field. Whether the models are stale is the tests' business, not the game's.
  // The set is read once per asset directory and kept for the process: every level
  // reloads the scene, and the meshes never change while the game runs.
  static std::shared_ptr<const TargetModelSet> Load(std::size_t levelCount);
  // The same from the index text and a reader of mesh files by asset path (tests).
  static std::shared_ptr<const TargetModelSet> Parse(
      const std::string& indexText, std::size_t levelCount,
      const std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)>& readMesh,
      std::vector<ConfigProblem>* problems = nullptr);

  const std::vector<TargetModel>& models() const { return models_; }
  std::size_t size() const { return models_.size(); }

  // An inactive template of level index i's model (nullptr when i is out of range): a root
  // named "iceCream<i + 1>" with one child per strand, in pouring order, each with a
  // MeshFilter sharing the strand's mesh and a MeshRenderer with its own cream material
  // ("_Color1" / "_Color2" the strand's colours). Copies of it share the meshes.
  GameObject* BuildTemplate(int i, GameObject* parent = nullptr) const;

 private:
  std::vector<TargetModel> models_;
};

}  // namespace ss
